#pragma once
// What the command line asked for, readable by game code through the platform layer.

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

LaunchOptions& Launch();

}  // namespace engine
