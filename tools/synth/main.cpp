// kestrune_synth: writes every sound of the game as a 16-bit mono WAV.
//   kestrune_synth OUTPUT_DIR        (the repo keeps them in content/audio/)
// The sounds are made from recipes (oscillators, noise, envelopes, filters) with seeded noise,
// so the same tool writes the same bytes every time.

#include <cstdio>
#include <string>

#include "tools/synth/write_sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrune_synth OUTPUT_DIR\n");
    return 2;
  }
  std::string error;
  int count = 0;
  if (!synth::WriteSounds(argv[1], error, count)) {
    std::fprintf(stderr, "kestrune_synth: %s\n", error.c_str());
    return 1;
  }
  std::printf("kestrune_synth: %d sounds written\n", count);
  return 0;
}
