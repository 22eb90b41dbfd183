/*
 * Starts the analytics component in a test scene and checks what it writes to the analytics log.
 * Each StartScene call adds a new component and runs one frame; the tests then read
 * analytics.jsonl back from a temporary folder, as raw text or parsed line by line. The
 * constructor points the context at that folder, so it is set before a component starts.
 */
#include "game/services/analytics_initializer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/analytics.h"
#include "platform/device/services.h"
#include "tests/game/ui/game_frame_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using nlohmann::ordered_json;

class AnalyticsInitializerTest : public testing::GameFrameFixture {
 protected:
  AnalyticsInitializerTest() {
    unsetenv("KESTRUNE_ANALYTICS_API_KEY");  // the build's key
    engine::device::SetAnalyticsFolder(context, folder.Path());
  }

  void StartScene() {
    world.CreateObject("Analytics").AddComponent<AnalyticsInitializer>();
    Frame();
  }
  std::string LogText() const {
    std::ifstream in(folder.Path() / "analytics.jsonl");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<ordered_json> LogLines() const {
    std::vector<ordered_json> lines;
    std::ifstream in(folder.Path() / "analytics.jsonl");
    // Parsing throws on a blank or malformed line, so a broken log fails the test that reads it.
    for (std::string line; std::getline(in, line);) lines.push_back(ordered_json::parse(line));
    return lines;
  }

  kestrune::testing::TempFolder folder;
};

TEST_F(AnalyticsInitializerTest, StartUpLogHoldsTheOptionsInOrderAndNeverTheKey) {
  const std::string key = AnalyticsInitializer::ANALYTICS_API_KEY();
  // Searching for an empty string succeeds at position 0, so the absence checks at the end need a
  // real key.
  ASSERT_FALSE(key.empty());
  kestrune::testing::LogCapture log;
  StartScene();

  std::vector<ordered_json> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "startup");
  EXPECT_EQ(lines[0]["service"], "analytics");
  EXPECT_EQ(lines[0]["key"], engine::KeyFingerprint(key));
  const ordered_json expected = ordered_json::parse(
      R"({"crashReporting": true, "logging": true, "logLevel": 2, "messaging": true})");
  EXPECT_EQ(lines[0]["options"].dump(), expected.dump());  // dump keeps the order
  EXPECT_EQ(lines[1]["event"], "sessionStart");

  EXPECT_EQ(LogText().find(key), std::string::npos);
  for (const std::string& line : log.lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
}

TEST_F(AnalyticsInitializerTest, EachSceneStartStartsTheServiceAgain) {
  StartScene();
  StartScene();
  std::vector<ordered_json> lines = LogLines();
  // Both starts append to the same file, two lines each: 0 and 2 are the startup lines, 1 and 3
  // the session lines.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2]["event"], "startup");
  EXPECT_EQ(lines[2]["options"], lines[0]["options"]);
  EXPECT_NE(lines[3]["session"], lines[1]["session"]);
}

}  // namespace
}  // namespace game
