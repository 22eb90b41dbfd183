#pragma once
// Every sound of the game written as 16-bit mono WAV files into a folder: the synthesiser's
// output, and how the browser build makes its sounds at start-up instead of downloading them.

#include <filesystem>
#include <string>

namespace synth {

/// Writes every effect and music track into `dir` (created if missing). False with the file
/// that could not be written in `error`. `count` is set to the number of files written.
bool WriteSounds(const std::filesystem::path& dir, std::string& error, int& count);

}  // namespace synth
