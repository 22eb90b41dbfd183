// The command line is read strictly: every value must fit its flag, and a refusal names it.
// Values like these once ran forever, ran one frame, or played another level.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/arg_parse.h"
#include "platform/core/random.h"

namespace kestrune {
namespace {

// Each row must be refused with a text that contains its second entry. Some rows spell the message
// out and the others check only that the right flag is named. 4294967297 is 2^32 + 1, which would
// wrap to level 1 in 32 bits, and 99999999999999999999 is too large for 64 bits. The row with
// --headless first shows that parsing goes on after a good flag and still refuses a later one that
// lacks its value.
TEST(CommandLine, ValuesThatDoNotFitTheirFlagAreRefusedByName) {
  const struct {
    std::vector<std::string> args;
    const char* refusal;  // a part of it
  } cases[] = {
      {{"--seconds", "nan"},
       "--seconds needs a number of seconds above 0 (at most 1e9), not 'nan'"},
      {{"--seconds", "inf"}, "--seconds needs"},
      {{"--seconds", "-2"}, "--seconds needs"},
      {{"--seconds", "1e23"}, "--seconds needs"},
      {{"--seconds", "0x10"}, "--seconds needs"},
      {{"--frames", "1e23"}, "--frames needs a whole number of frames, 1 or more, not '1e23'"},
      {{"--frames", "1e9"}, "--frames needs"},
      {{"--frames", "99999999999999999999"}, "--frames needs"},
      {{"--frames", "0"}, "--frames needs"},
      {{"--level", "1.9"}, "--level needs a level's build index, a whole number from 1, not '1.9'"},
      {{"--level", "abc"}, "--level needs"},
      {{"--level", "0"}, "--level needs"},
      {{"--level", "-1"}, "--level needs"},
      {{"--level", "4294967297"}, "--level needs"},
      {{"--level", " 2"}, "--level needs"},
      {{"--size", "540x1170junk"}, "--size needs WxH in pixels, e.g. 540x1170, not '540x1170junk'"},
      {{"--size", "540x"}, "--size needs"},
      {{"--size", "-5x10"}, "--size needs"},
      {{"--size", "0x10"}, "--size needs"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0, not '-1'"},
      {{"--seed", "1.5"}, "--seed needs"},
      {{"--seed", "99999999999999999999"}, "--seed needs"},
      {{"--seed"}, "--seed needs"},
      {{"--log-level", "loud"}, "--log-level needs error, warn, info or debug, not 'loud'"},
      {{"--fps", "0"}, "--fps needs a whole number of frames per second, 1 to 1000, not '0'"},
      {{"--fps", "29.97"}, "--fps needs"},
      {{"--fps", "1001"}, "--fps needs"},
      {{"--fps"}, "--fps needs"},
      {{"--render-scale", "0"},
       "--render-scale needs a scale of the screen from 0.1 to 2, not '0'"},
      {{"--render-scale", "nan"}, "--render-scale needs"},
      {{"--render-scale", "2.5"}, "--render-scale needs"},
      {{"--render-scale", "50%"}, "--render-scale needs"},
      {{"--report"}, "--report needs a file"},
      {{"--headless", "--frames"}, "--frames needs a whole number of frames, 1 or more"},
      {{"--fly"}, "unknown argument '--fly'"},
      {{"--components"}, "unknown argument '--components'"},
  };
  for (const auto& c : cases) {
    // Every row has a first argument, but a flag tested without its value has no second one to
    // print.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    CommandLine out;
    engine::LaunchOptions launch;
    auto refused = ParseCommandLine(c.args, out, launch);
    // Has to stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(c.refusal), std::string::npos) << *refused;
  }
}

// One long command line mixes switches with flags that take a value, so a flag that consumed too
// many or too few arguments would upset those after it. "+3" shows that a single leading plus is
// accepted.
TEST(CommandLine, GoodValuesAreTakenAsWritten) {
  CommandLine out;
  engine::LaunchOptions launch;
  auto refused =
      ParseCommandLine({"--headless",  "--level", "+3",     "--frames",       "7200",
                        "--seconds",   "2.5",     "--size", "1080x2340",      "--autoplay",
                        "--log-level", "debug",   "--save", "s.db",           "--report",
                        "r.json",      "--fps",   "15",     "--render-scale", "0.75"},
                       out, launch);
  // The streamed text is evaluated only when the assertion fails, so an empty optional is not
  // dereferenced here.
  ASSERT_FALSE(refused) << *refused;
  EXPECT_TRUE(out.run.headless);
  // Results go to two places: the level, autoplay and the save path to launch, the rest to out.
  EXPECT_EQ(launch.levelOverride, 3);
  EXPECT_EQ(out.run.frames, 7200);
  EXPECT_EQ(out.run.seconds, 2.5);
  EXPECT_EQ(out.run.width, 1080);
  EXPECT_EQ(out.run.height, 2340);
  EXPECT_TRUE(launch.autoplay);
  EXPECT_EQ(out.logLevel, engine::LogLevel::Debug);
  EXPECT_EQ(launch.savePath, "s.db");
  EXPECT_EQ(out.run.reportPath, "r.json");
  EXPECT_EQ(out.run.fps, 15);
  // 0.75 has an exact binary form, so comparing for equality is sound here, as it is for 2.5
  // above.
  EXPECT_EQ(out.run.renderScale, 0.75f);
  EXPECT_EQ(out.run.FixedFrameTime(), 1.0f / 15.0f);

  CommandLine check;
  // --components is accepted after the check command; on its own it is an unknown argument, as the
  // table of refusals shows.
  ASSERT_FALSE(ParseCommandLine({"check", "--components"}, check, launch));
  EXPECT_EQ(check.command, "check");
  EXPECT_TRUE(check.components);
}

// Every launch in a window once scheduled the same reminder texts: the generator kept its
// start-up seed. Headless runs keep it so they repeat; --seed fixes it anywhere.
TEST(CommandLine, TheSeedComesFromTheFlagElseIsFixedHeadlessElseFromTheClock) {
  // The clock is passed in as a plain number, which makes the result predictable. This one needs
  // more than 32 bits, so a seed cut to 32 bits would not match.
  const std::uint64_t clock = 0x1234abcd5678ull;
  // The flag wins over the fixed headless seed. The row with seed 0 shows that a given zero counts
  // as a seed and does not fall back to the clock.
  const struct {
    std::vector<std::string> args;
    std::uint64_t seed;
  } cases[] = {
      {{}, clock},
      {{"--headless"}, engine::Random::kDefaultSeed},
      {{"--seed", "42"}, 42},
      {{"--headless", "--seed", "42"}, 42},
      {{"--seed", "0"}, 0},
  };
  for (const auto& c : cases) {
    // Prints the whole vector, since the first row has no arguments and args[0] would be out of
    // range.
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandLine out;
    engine::LaunchOptions launch;
    ASSERT_FALSE(ParseCommandLine(c.args, out, launch));
    EXPECT_EQ(LaunchSeed(out, clock), c.seed);
  }
}

// Both parsers take the text, a lowest and a highest value, and return nullopt for whatever does
// not fit. Comparing the optional with a plain number also fails when it is empty.
TEST(ArgParse, NumbersMustBeTheWholeTextAndFinite) {
  using engine::args::ParseInteger;
  using engine::args::ParseNumber;
  EXPECT_EQ(ParseInteger("42", 1, 100), 42);
  EXPECT_EQ(ParseInteger("-7", -10, 10), -7);
  EXPECT_EQ(ParseInteger("101", 1, 100), std::nullopt);
  EXPECT_EQ(ParseInteger("4x", 1, 100), std::nullopt);
  // One sign is allowed, a second is not.
  EXPECT_EQ(ParseInteger("++4", 1, 100), std::nullopt);
  EXPECT_EQ(ParseInteger("", 1, 100), std::nullopt);
  EXPECT_EQ(ParseNumber("1e3", 0, 1e9), 1000.0);
  EXPECT_EQ(ParseNumber(".5", 0, 1), 0.5);
  EXPECT_EQ(ParseNumber("infinity", 0, 1e300), std::nullopt);
  // 1e400 is beyond the largest double, about 1.8e308, so it is refused and not turned into
  // infinity. The row above refuses infinity written as a word.
  EXPECT_EQ(ParseNumber("1e400", 0, 1e308), std::nullopt);
  EXPECT_EQ(ParseNumber("2.5s", 0, 10), std::nullopt);
  // Joins flag, need and value into the same form of sentence that the refusals of the command
  // line have.
  EXPECT_EQ(engine::args::Refusal("--fps", "a number of frames per second", "x"),
            "--fps needs a number of frames per second, not 'x'");
}

}  // namespace
}  // namespace kestrune
