/*
 * Checks the desktop analytics service through the log file it writes, one JSON object per line.
 * Each start appends two lines, a startup record with options and key fingerprint and then a
 * sessionStart record, which the tests parse back and compare. The start-up builder collects
 * options in call order and hands them to the service on Start. Further tests cover the
 * fingerprint and the environment variable that replaces the built-in key.
 */
#include "platform/device/analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/device/analytics_startup.h"
#include "platform/device/desktop_analytics.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {
using kestrune::testing::LogCapture;
using kestrune::testing::TempFolder;
using nlohmann::ordered_json;

constexpr const char* kKey = "QKM4TJ8WX2NLR7HDY3VA";

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<ordered_json> ReadLines(const std::filesystem::path& path) {
  std::vector<ordered_json> lines;
  std::ifstream in(path);
  // Parses line by line and throws on malformed JSON, so a broken record fails the test that reads
  // it.
  for (std::string line; std::getline(in, line);) lines.push_back(ordered_json::parse(line));
  return lines;
}

// Relies on ordered_json, which keeps keys in the order written; the plain json type would sort
// them and hide the caller's order.
std::vector<std::string> OptionNames(const ordered_json& startup) {
  std::vector<std::string> names;
  for (const auto& item : startup.at("options").items()) names.push_back(item.key());
  return names;
}

TEST(Analytics, StartUpLinesHoldTheOptionsInTheOrderSetAndNeverTheKey) {
  TempFolder folder;
  LogCapture log;
  DesktopAnalytics service(folder.Path(), "analytics");
  AnalyticsStartup(service).CrashReporting(true).Logging(true).LogLevel(2).Messaging(true).Start(
      kKey);
  // Another order, and an option set twice, to show the order is the caller's.
  AnalyticsStartup(service).Messaging(false).LogLevel(5).CrashReporting(true).LogLevel(3).Start(
      kKey);

  std::vector<ordered_json> lines = ReadLines(service.LogFile());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "startup");
  EXPECT_EQ(lines[0]["service"], "analytics");
  EXPECT_EQ(OptionNames(lines[0]),
            (std::vector<std::string>{"crashReporting", "logging", "logLevel", "messaging"}));
  EXPECT_EQ(lines[0]["options"],
            ordered_json::parse(
                R"({"crashReporting": true, "logging": true, "logLevel": 2, "messaging": true})"));
  EXPECT_EQ(lines[0]["key"], KeyFingerprint(kKey));
  EXPECT_EQ(lines[1]["event"], "sessionStart");
  EXPECT_TRUE(lines[1]["session"].is_string());
  // An option set twice keeps its first place and takes its last value: logLevel stays second,
  // with 3 instead of 5.
  EXPECT_EQ(OptionNames(lines[2]),
            (std::vector<std::string>{"messaging", "logLevel", "crashReporting"}));
  EXPECT_EQ(lines[2]["options"]["logLevel"], 3);
  EXPECT_NE(lines[1]["session"], lines[3]["session"]) << "each start is a new session";

  EXPECT_EQ(ReadAll(service.LogFile()).find(kKey), std::string::npos);
  // Without this an empty capture would let the loop below pass without looking at a single line.
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
  }
}

TEST(Analytics, PlainStartUpHasNoKeyAndNoOptions) {
  TempFolder folder;
  LogCapture log;
  DesktopAnalytics usage(folder.Path(), "usage");
  usage.Start();
  std::vector<ordered_json> lines = ReadLines(usage.LogFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["service"], "usage");
  EXPECT_EQ(lines[0]["options"], ordered_json::object());
  EXPECT_FALSE(lines[0].contains("key"));
  EXPECT_EQ(lines[1]["event"], "sessionStart");

  // Without a folder (a store kept in memory) nothing is written anywhere.
  DesktopAnalytics nowhere({}, "usage");
  nowhere.Start();
  EXPECT_TRUE(nowhere.LogFile().empty());
}

TEST(Analytics, FingerprintIsTheStartOfTheFnv1aHash) {
  EXPECT_EQ(KeyFingerprint(""), "none");
  EXPECT_EQ(KeyFingerprint("a"), "af63dc4c");       // FNV-1a 64 of "a" is af63dc4c8601ec8c
  EXPECT_EQ(KeyFingerprint("foobar"), "85944171");  // 85944171f73967e8
  EXPECT_NE(KeyFingerprint(kKey), KeyFingerprint("QKM4TJ8WX2NLR7HDY3VB"));
}

TEST(Analytics, TheEnvironmentOverridesTheBuildsKey) {
  const char* old = std::getenv("KESTRUNE_ANALYTICS_API_KEY");
  // Copied at once, because the calls below change the variable and may invalidate the pointer
  // from getenv.
  std::string saved = old ? old : "";
  unsetenv("KESTRUNE_ANALYTICS_API_KEY");
  EXPECT_EQ(AnalyticsApiKey(), BUILD_ANALYTICS_API_KEY);
  setenv("KESTRUNE_ANALYTICS_API_KEY", "FROMTHEENVIRONMENT", 1);
  EXPECT_EQ(AnalyticsApiKey(), "FROMTHEENVIRONMENT");
  setenv("KESTRUNE_ANALYTICS_API_KEY", "", 1);
  EXPECT_EQ(AnalyticsApiKey(), "");
  // Tests the old pointer only for null, to tell a variable that was unset from one that was set
  // but empty. The environment is shared by the whole process, so later tests would see a value
  // left behind.
  if (old) {
    setenv("KESTRUNE_ANALYTICS_API_KEY", saved.c_str(), 1);
  } else {
    unsetenv("KESTRUNE_ANALYTICS_API_KEY");
  }
}

}  // namespace
}  // namespace engine
