#pragma once
// The run report (--report FILE): one JSON object written at exit. Tools outside the project
// read these names: frames, gameTime, realTime, wallSeconds, frameMs, scene, level, progress,
// events. Game code adds events ("win", "lost", "coins", ...) and supplies the level and progress
// parts. The records belong to the running engine context: each run has its own.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::report {

/// Adds an event stamped with the current frame and clocks; `fields` are merged in.
void Record(const std::string& kind, nlohmann::json fields = nlohmann::json::object());

/// The game's view of the level (null outside a level) and of its progress.
void SetLevelProvider(std::function<nlohmann::json()> provider);
void SetProgressProvider(std::function<nlohmann::json()> provider);
/// True once the level is won or lost (for --until-end).
void SetLevelEndedProvider(std::function<bool()> provider);

nlohmann::json Level();
nlohmann::json Progress();
bool LevelEnded();
const nlohmann::json& Events();
void Clear();

}  // namespace engine::report
