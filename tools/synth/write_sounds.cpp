/*
 * Renders all effects and music into memory, then encodes and writes them one by one, stopping at
 * the first failure.
 */
#include "tools/synth/write_sounds.h"

#include <fstream>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"
#include "tools/synth/sounds.h"

namespace synth {

bool WriteSounds(const std::filesystem::path& dir, std::string& error, int& count) {
  // Samples are rendered at kRate but labelled with kSampleRate; a mismatch would shift pitch and
  // speed.
  static_assert(kRate == engine::audio::kSampleRate);
  count = 0;
  std::error_code ec;
  // Passing ec stops this throwing; a folder that couldn't be made shows up below as a failed
  // write.
  std::filesystem::create_directories(dir, ec);
  std::vector<Rendered> all = RenderEffects();
  for (Rendered& r : RenderMusic()) all.push_back(std::move(r));
  for (const Rendered& r : all) {
    std::vector<uint8_t> bytes =
        engine::audio::EncodeWav16(r.samples, 1, engine::audio::kSampleRate);
    std::ofstream out(dir / r.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      error = "cannot write " + (dir / r.name).string();
      return false;
    }
    ++count;
  }
  return true;
}

}  // namespace synth
