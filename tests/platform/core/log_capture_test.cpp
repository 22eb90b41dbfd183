// The shared log capture the tests stand on: a capture inside another (a test's inside its
// fixture's) takes the lines while it lives and then hands them back, with the level restored.

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using kestrune::testing::LogCapture;
using Lines = std::vector<std::string>;

TEST(LogCapture, AnInnerCaptureHandsTheLinesBackToTheOuterOne) {
  const LogLevel before = GetLogLevel();
  {
    LogCapture outer(LogLevel::Info);
    LogDebug("below the outer level");
    LogInfo("one");
    {
      LogCapture inner(LogLevel::Warn);
      LogInfo("below the inner level");
      LogWarn("two");
      EXPECT_EQ(inner.lines, Lines{"two"});
    }
    EXPECT_EQ(GetLogLevel(), LogLevel::Info);
    LogError("three");
    EXPECT_EQ(outer.lines, (Lines{"one", "three"}));
    EXPECT_EQ(outer.levels, (std::vector<LogLevel>{LogLevel::Info, LogLevel::Error}));
  }
  EXPECT_EQ(GetLogLevel(), before);
}

}  // namespace
}  // namespace engine
