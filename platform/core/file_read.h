#pragma once
// Reading a whole file that comes from outside the program (content, input scripts, saves):
// only a regular file is read, never more than a limit that fits its kind, and opening it
// never waits (a FIFO or a device is refused, not read).

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Byte limits of each kind of file, far above anything the game ships.
inline constexpr std::size_t kMaxJsonFileBytes = 32u << 20;    // scenes, templates, data
inline constexpr std::size_t kMaxInputScriptBytes = 8u << 20;  // --input
inline constexpr std::size_t kMaxFontFileBytes = 32u << 20;    // TrueType
inline constexpr std::size_t kMaxModelFileBytes = 256u << 20;  // glTF and its buffers
inline constexpr std::size_t kMaxImageFileBytes = 64u << 20;   // PNG
inline constexpr std::size_t kMaxSoundFileBytes = 256u << 20;  // WAV

/// Reads all of `file` into `bytes`. False, with `why` saying what it is instead ("is not a
/// regular file", "is larger than 32 MB", ...), for anything but a readable regular file of
/// at most `maxBytes` bytes.
bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                     std::string& why);

/// True for a path naming a regular file (after symbolic links); false, with `why`, for a
/// missing path, a folder, a FIFO, a device or a socket.
bool IsRegularFile(const std::filesystem::path& file, std::string& why);

}  // namespace engine
