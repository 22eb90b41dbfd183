#pragma once
// A headless world that runs frames through the app's frame loop without physics, animation or
// rendering (tests/support/frame_harness.h). Screen 540 x 1170.

#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/audio/audio_system.h"
#include "platform/core/installed.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "tests/support/frame_harness.h"

namespace game::testing {

class GameFrameFixture : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  GameFrameFixture() {
    static const bool registered = [] {
      RegisterUiTypes();
      RegisterServiceTypes();
      return true;
    }();
    (void)registered;
    engine::screen::Reset(540, 1170);
  }

  /// One frame through the app's frame loop; returns how many fixed steps it ran.
  int Frame(float realSeconds = 1.0f / 60.0f) { return RunFrame(realSeconds); }

  /// Runs frames of `realSeconds` until the real clock has reached `until` seconds.
  void RunUntilReal(double until, float realSeconds = 1.0f / 60.0f) {
    while (clock.RealTime() + realSeconds * 0.5 < until) Frame(realSeconds);
  }

  engine::audio::AudioSystem audio;
  engine::Installed<engine::audio::AudioSystem> installedAudio{context, audio};
};

}  // namespace game::testing
