// Levels whose autoplayed report is known to differ between native and wasm: a dash late in
// the level cuts a different number of pieces, from the last bits of the C math library's
// sinf/cosf/atan2f (glibc against musl). Empty once every build uses the game's own functions.
export const KNOWN_DIFFERENT = [16, 21, 23];
