/*
 * Exercises two haptics backends: a null one that only counts pulses by kind, and a desktop one
 * that also logs them and drops those inside a cooldown. The desktop tests need no hardware, and
 * the cooldown test passes in its own clock so that no real time has to go by.
 */
#include "platform/device/haptics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/device/desktop_haptics.h"
#include "platform/device/null_haptics.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {
using namespace std::chrono_literals;
using kestrune::testing::LogCapture;

class HapticsTest : public ::testing::Test {
 protected:
  // No display and, in CI, no controller: the desktop backend must cope with both.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(HapticsTest, NullBackendCountsPulsesByKind) {
  NullHaptics haptics;
  haptics.Pulse(HapticKind::MediumImpact, {});
  haptics.Pulse(HapticKind::MediumImpact, {});
  haptics.Pulse(HapticKind::Success, {});
  EXPECT_EQ(haptics.Count(HapticKind::MediumImpact), 2);
  EXPECT_EQ(haptics.Count(HapticKind::Success), 1);
}

TEST_F(HapticsTest, DesktopBackendPulsesAndLogsWithOrWithoutAController) {
  for (int run = 0; run < 2; ++run) {  // SDL's subsystem is started and stopped twice
    LogCapture log(LogLevel::Debug);
    DesktopHaptics haptics;
    HapticOptions second;
    second.controllerIndex = 1;
    HapticOptions off;
    off.rumbleController = false;
    haptics.Pulse(HapticKind::MediumImpact, {});
    haptics.Pulse(HapticKind::Success, second);
    haptics.Pulse(HapticKind::Success, off);
    EXPECT_EQ(haptics.PulsesGiven(), 3);
    std::size_t pulseLines = 0;
    for (const std::string& line : log.lines) {
      // The rfind call with position 0 is a prefix test, so other log lines are not counted.
      if (line.rfind("haptics: ", 0) == 0 && line.find(" pulse (") != std::string::npos) {
        ++pulseLines;
      }
    }
    EXPECT_EQ(pulseLines, 3u);
  }
}

TEST_F(HapticsTest, PulsesInsideTheCooldownAreDropped) {
  auto start = std::chrono::steady_clock::time_point{};
  auto now = start;
  // The lambda holds now by reference, so setting now moves the backend's clock.
  DesktopHaptics haptics([&] { return now; });
  HapticOptions options;
  options.rumbleController = false;
  options.cooldown = 0.1f;
  const struct {
    std::chrono::milliseconds at;
    // A running total. The pulse at 100 ms passes because the cooldown ends exactly there, and
    // because the dropped ones at 50 and 99 ms did not restart it. At 150 ms only 50 ms have gone
    // by since the last accepted pulse.
    int given;
  } steps[] = {{0ms, 1}, {50ms, 1}, {99ms, 1}, {100ms, 2}, {150ms, 2}, {260ms, 3}};
  for (auto step : steps) {
    now = start + step.at;
    haptics.Pulse(HapticKind::MediumImpact, options);
    EXPECT_EQ(haptics.PulsesGiven(), step.given) << step.at.count() << " ms";
  }
  // The clock still stands at 260 ms, the moment of the last accepted pulse.
  options.cooldown = 0;
  haptics.Pulse(HapticKind::MediumImpact, options);
  EXPECT_EQ(haptics.PulsesGiven(), 4) << "no cooldown, no drop";
}

}  // namespace
}  // namespace engine
