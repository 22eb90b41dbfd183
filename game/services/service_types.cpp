/*
 * Describes three service components to the engine's reflection: each builder chain pairs a type
 * with a name and a help text, ties field names to members, and ends in Register(). The names and
 * texts are plain strings, separate from the members they describe. Changing a component's
 * behaviour or renaming a member therefore leaves them as they were, and they have to be edited
 * here by hand.
 */
#include "game/game_types.h"
#include "game/services/analytics_initializer.h"
#include "game/services/android_notifications.h"
#include "game/services/dynamic_resolution.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterServiceTypes() {
  // The limits and steps are bound as plain fields with no range check here, so keeping MinFPS
  // below MaxFPS is up to whoever sets them.
  engine::TypeBuilder<DynamicResolution>(
      "DynamicResolution",
      "Fixes 60 fps without vsync, starts at 539 x 1169 and steps the 3D picture's render "
      "scale down when frames are slow and up when there is headroom, every 0.5 s of game time "
      "(the interface keeps the screen's pixels). Off while the app holds the render scale "
      "(--render-scale). Survives scene loads.")
      .Field("CurScale", &DynamicResolution::CurScale, "Current scale of the base resolution.")
      .Field("MinScale", &DynamicResolution::MinScale,
             "The scale is lowered only while above this.")
      .Field("ScaleStep", &DynamicResolution::ScaleStep, "Change per step.")
      .Field("MinFPS", &DynamicResolution::MinFPS,
             "Below this frame rate the scale goes down. [fps]")
      .Field("MaxFPS", &DynamicResolution::MaxFPS, "Above this frame rate the scale goes up. [fps]")
      .Field("Delay", &DynamicResolution::Delay,
             "Game time since start before the first evaluation. [s]")
      .Register();
  // The "at least one" rule for the texts is only stated in the help string; this registration
  // does not enforce it.
  engine::TypeBuilder<Android_Notifications>(
      "Android_Notifications",
      "On its scene's start: registers the \"mainChannel\" channel and schedules reminders 1, 3 "
      "and 7 days ahead at the same clock time.")
      .Field("bodys", &Android_Notifications::bodys,
             "Reminder texts; each reminder draws one at random. [at least one]")
      .Register();
  // No fields are bound, so reflection offers no settings for this type.
  engine::TypeBuilder<AnalyticsInitializer>(
      "AnalyticsInitializer",
      "On its scene's start: starts the analytics service with crash reporting, logging, "
      "log level 2 and messaging, and the build's key.")
      .Register();
}

}  // namespace game
