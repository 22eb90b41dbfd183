/*
 * Removes the component's own object after a delay: Start books the call with the tween service,
 * which comes back through Destroyer.
 */
#include "game/ui/delayed_destroy.h"

#include "platform/core/world.h"
#include "platform/time/tween.h"

namespace game {

void DelayedDestroy::Start() {
  // Destroyer is booked by its name as a string, so the two must be renamed together.
  engine::Running().Get<engine::TweenService>().Invoke(*this, "Destroyer", timer);
}

void DelayedDestroy::Destroyer() { GetWorld().Destroy(&GetObject()); }

}  // namespace game
