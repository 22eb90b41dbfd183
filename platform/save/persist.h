#pragma once
// Where the save file lives in a memory file system (the browser), its folder is copied to
// lasting storage (IndexedDB) after writes; on a disk there is nothing more to do.

namespace engine {

/// Whether the save writer has a thread of its own (not in a browser build without threads).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kSaveThreads = false;
#else
inline constexpr bool kSaveThreads = true;
#endif

/// Starts copying the save folder to lasting storage; returns at once. A copy asked for while
/// one runs follows it.
void PersistSaves();

}  // namespace engine
