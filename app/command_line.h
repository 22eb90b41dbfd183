#pragma once
// The game's command line, read strictly: every flag's value must fit the flag or the whole
// command is refused with a message that names the flag.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/run/launch_options.h"

namespace kestrune {

struct CommandLine {
  std::string command;  // "", "check" or "notifications"
  engine::RunOptions run;
  std::string contentDir;  // empty: the default content folder
  bool components = false;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  std::string audioOut;                          // --audio-out FILE
  std::optional<engine::audio::MuteState> mute;  // --mute music|effects|all
  std::optional<std::uint64_t> seed;             // --seed N
};

/// The shared random generator's seed for this launch: --seed when given; otherwise the fixed
/// start-up seed for --headless (its runs repeat), and `clockSeed` in a window (every launch
/// draws anew).
std::uint64_t LaunchSeed(const CommandLine& commandLine, std::uint64_t clockSeed);

/// Reads the arguments after the program name into `out` and `launch`. Returns the reason when
/// an argument is refused (unknown, missing or malformed value).
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& args, CommandLine& out,
                                            engine::LaunchOptions& launch);

}  // namespace kestrune
