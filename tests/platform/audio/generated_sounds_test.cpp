#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/wav_file.h"
#include "tests/support/temp_folder.h"
#ifdef __EMSCRIPTEN__
#include "tools/synth/write_sounds.h"
#endif

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

#if defined(KESTRUNE_SYNTH) || defined(__EMSCRIPTEN__)
// A recipe change without regenerated sounds (or a synthesiser that is not deterministic)
// shows up here: today's output must match content/audio byte for byte, and every effect
// must start and end at rest (no click) and stay under full scale.
TEST(GeneratedSounds, CommittedSoundsAreWhatTheSynthesiserWritesAndPlayCleanly) {
  const kestrune::testing::TempFolder folder("kestrune-synth-check");
  ASSERT_TRUE(folder.Ok());
  const fs::path& out = folder.Path();
#ifdef KESTRUNE_SYNTH
  const std::string command =
      std::string("\"") + KESTRUNE_SYNTH + "\" \"" + out.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
#else
  // The browser build makes its sounds at start-up with the same recipes, in its own process.
  std::string why;
  int count = 0;
  ASSERT_TRUE(synth::WriteSounds(out, why, count)) << why;
#endif
  const fs::path committed = fs::path(KESTRUNE_SOURCE_DIR) / "content" / "audio";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const fs::path mine = committed / name;
    ASSERT_TRUE(fs::exists(mine)) << mine << " is missing: run kestrune_synth content/audio";
    EXPECT_TRUE(Read(entry.path()) == Read(mine))
        << mine << " differs from the synthesiser's output: run kestrune_synth content/audio";

    WavReadResult wav = ReadWav(entry.path());
    ASSERT_TRUE(wav) << wav.error;
    const std::vector<float>& s = wav.clip->samples;
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.95f);
    EXPECT_GT(peak, 0.5f);
    if (name.rfind("music_", 0) == 0) {
      // A loop: its end runs into its start like any two neighbouring samples.
      EXPECT_LT(std::abs(s.front() - s.back()), 0.1f);
      EXPECT_GT(wav.clip->Seconds(), 4.0);
    } else {
      EXPECT_EQ(s.front(), 0.0f);
      EXPECT_EQ(s.back(), 0.0f);
      EXPECT_LT(wav.clip->Seconds(), 2.5) << "effects are short";
    }
  }
  EXPECT_GE(files, 21);
  // Nothing stale: every committed clip comes from the synthesiser.
  for (const auto& entry : fs::directory_iterator(committed)) {
    if (entry.path().extension() != ".wav") continue;
    EXPECT_TRUE(fs::exists(out / entry.path().filename()))
        << entry.path().filename() << " is not made by the synthesiser";
  }
}
#endif

}  // namespace
}  // namespace engine::audio
