// kestrune_synth: writes every sound of the game as a 16-bit mono WAV.
//   kestrune_synth OUTPUT_DIR        (the repo keeps them in content/audio/)
// The sounds are made from recipes (oscillators, noise, envelopes, filters) with seeded noise,
// so the same tool writes the same bytes every time.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"
#include "tools/synth/sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrune_synth OUTPUT_DIR\n");
    return 2;
  }
  static_assert(synth::kRate == engine::audio::kSampleRate);
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<synth::Rendered> all = synth::RenderEffects();
  for (synth::Rendered& r : synth::RenderMusic()) all.push_back(std::move(r));
  for (const synth::Rendered& r : all) {
    std::vector<uint8_t> bytes =
        engine::audio::EncodeWav16(r.samples, 1, engine::audio::kSampleRate);
    std::ofstream out(dir / r.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "kestrune_synth: cannot write %s\n", (dir / r.name).string().c_str());
      return 1;
    }
  }
  std::printf("kestrune_synth: %zu sounds written\n", all.size());
  return 0;
}
