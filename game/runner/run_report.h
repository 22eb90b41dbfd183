#pragma once
// The run report's "level" and "progress" parts and its level-ended test, read from the game's
// live state (the result manager, the rank meter and the saved progress).

namespace game {

void InstallReportProviders();

}  // namespace game
