#pragma once
// What the command line asked for, readable by game code through the platform layer. They are
// kept in the engine context, so each game run has its own.

#include <optional>
#include <string>

namespace engine {

struct LaunchOptions {
  /// --level N: the start scene's loader goes here instead of the saved level.
  std::optional<int> levelOverride;
  /// --save PATH: the save store file; empty means the user's data folder.
  std::string savePath;
  bool headless = false;
  bool autoplay = false;
};

/// The running engine context's launch options (the defaults until its owner fills them).
LaunchOptions& Launch();

}  // namespace engine
