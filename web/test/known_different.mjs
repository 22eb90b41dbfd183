// Levels whose autoplayed report may differ between native and wasm, with the reason. None: the
// math functions the game and Bullet call are the game's own in every build, so the reports of
// every level are the same everywhere.
export const KNOWN_DIFFERENT = [];
