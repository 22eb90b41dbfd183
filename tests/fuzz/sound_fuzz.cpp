// A WAV file, decoded and resampled as the game reads its sounds.
#include <cstdint>
#include <span>

#include "platform/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::audio::DecodeWav(std::span<const std::uint8_t>(data, size));
  return 0;
}
