/*
 * Turns the argument list into two results: most settings go to the CommandLine, while autoplay,
 * the level override and the save path go to the LaunchOptions. One left-to-right pass takes an
 * optional leading subcommand, then flags, each pulling its own value from the next slot. The pass
 * stops at the first refusal, and what earlier flags wrote stays in both results. LaunchSeed
 * belongs after the parse, since it reads the seed and headless settings found there.
 */
#include "app/command_line.h"

#include <cstdint>
#include <limits>

#include "platform/app/arg_parse.h"
#include "platform/core/random.h"

namespace kestrune {

namespace {
// Beyond these a run is "forever" in practice, and the clocks stop advancing in double steps.
constexpr std::int64_t kMaxFrames = 1'000'000'000'000;
constexpr double kMaxSeconds = 1e9;
constexpr int kMaxScreenSide = 16384;
// A frame rate past this is no longer a frame time a phone could show.
constexpr int kMaxFps = 1000;
// The 3D picture's scale of the screen: from a tenth (still a picture) to twice (supersampled).
constexpr double kMinRenderScale = 0.1;
constexpr double kMaxRenderScale = 2.0;
}  // namespace

std::optional<std::string> ParseCommandLine(const std::vector<std::string>& input, CommandLine& out,
                                            engine::LaunchOptions& launch) {
  using engine::args::Refusal;
  std::vector<std::string> args = input;
  // Only the first slot can name a subcommand. Erasing it from the copy lets the loop below expect
  // nothing but flags.
  if (!args.empty() && (args[0] == "check" || args[0] == "notifications")) {
    out.command = args[0];
    args.erase(args.begin());
  }
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the flag after value() moves i on, so a refusal names the flag and not its
    // value.
    const std::string& a = args[i];
    // The flag's value, or nullopt when the command line ends after the flag.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      // Moving i here keeps the loop from reading the value as a flag: for --fps 60 at i = 0 it
      // returns args[1], and the loop goes on at 2.
      return args[++i];
    };
    if (a == "--headless") {
      out.run.headless = true;
    } else if (a == "--until-end") {
      out.run.untilEnd = true;
    } else if (a == "--autoplay") {
      launch.autoplay = true;
    } else if (a == "--components" && out.command == "check") {
      out.components = true;
    } else if (a == "--frames") {
      auto v = value();
      auto n = v ? engine::args::ParseInteger(*v, 1, kMaxFrames) : std::nullopt;
      if (!n) return Refusal(a, "a whole number of frames, 1 or more", v);
      out.run.frames = *n;
    } else if (a == "--seconds") {
      auto v = value();
      auto s = v ? engine::args::ParseNumber(*v, 0, kMaxSeconds) : std::nullopt;
      // The range passed above starts at 0, so zero itself is turned away here.
      if (!s || *s <= 0) return Refusal(a, "a number of seconds above 0 (at most 1e9)", v);
      out.run.seconds = *s;
    } else if (a == "--level") {
      auto v = value();
      auto n =
          v ? engine::args::ParseInteger(*v, 1, std::numeric_limits<int>::max()) : std::nullopt;
      if (!n) return Refusal(a, "a level's build index, a whole number from 1", v);
      // The int maximum in the range above keeps this cast exact. Whether the build has such a
      // level is tested in main, once the scenes are loaded.
      launch.levelOverride = static_cast<int>(*n);
    } else if (a == "--input" || a == "--report" || a == "--screenshot" || a == "--save" ||
               a == "--content") {
      auto v = value();
      // An empty path is refused because later code reads an empty contentDir or screenshotPath as
      // a flag that was not given.
      if (!v || v->empty()) return Refusal(a, a == "--content" ? "a folder" : "a file", v);
      if (a == "--input") out.run.inputScript = *v;
      if (a == "--report") out.run.reportPath = *v;
      if (a == "--screenshot") out.run.screenshotPath = *v;
      if (a == "--save") launch.savePath = *v;
      if (a == "--content") out.contentDir = *v;
    } else if (a == "--size") {
      auto v = value();
      auto size = v ? engine::args::ParseSize(*v, kMaxScreenSide) : std::nullopt;
      if (!size) return Refusal(a, "WxH in pixels, e.g. 540x1170", v);
      out.run.width = size->width;
      out.run.height = size->height;
    } else if (a == "--fps") {
      auto v = value();
      auto n = v ? engine::args::ParseInteger(*v, 1, kMaxFps) : std::nullopt;
      if (!n) return Refusal(a, "a whole number of frames per second, 1 to 1000", v);
      out.run.fps = static_cast<int>(*n);
    } else if (a == "--render-scale") {
      auto v = value();
      auto s = v ? engine::args::ParseNumber(*v, kMinRenderScale, kMaxRenderScale) : std::nullopt;
      if (!s) return Refusal(a, "a scale of the screen from 0.1 to 2", v);
      out.run.renderScale = static_cast<float>(*s);
    } else if (a == "--audio-out") {
      auto v = value();
      if (!v || v->empty()) return Refusal(a, "a file", v);
      out.audioOut = *v;
    } else if (a == "--mute") {
      auto v = value();
      // Parsed into a local so that out.mute stays unset unless the value is good.
      engine::audio::MuteState mute;
      if (!v || !engine::audio::ParseMute(*v, mute)) return Refusal(a, "music, effects or all", v);
      out.mute = mute;
    } else if (a == "--seed") {
      auto v = value();
      auto n = v ? engine::args::ParseInteger(*v, 0, std::numeric_limits<std::int64_t>::max())
                 : std::nullopt;
      if (!n) return Refusal(a, "a whole number from 0", v);
      out.seed = static_cast<std::uint64_t>(*n);
    } else if (a == "--log-level") {
      auto v = value();
      if (!v || !engine::ParseLogLevel(*v, out.logLevel))
        return Refusal(a, "error, warn, info or debug", v);
    } else {
      return "unknown argument '" + a + "'";
    }
  }
  return std::nullopt;
}

std::uint64_t LaunchSeed(const CommandLine& commandLine, std::uint64_t clockSeed) {
  // Tests for presence, not value, so --seed 0 counts as a given seed.
  if (commandLine.seed) return *commandLine.seed;
  return commandLine.run.headless ? engine::Random::kDefaultSeed : clockSeed;
}

}  // namespace kestrune
