/*
 * Runs the process-wide audio system without a sound card, feeding it scenes and clips written to
 * a temporary content folder. A source takes its clip when its scene loads and starts playing on
 * enable; EndFrame, given the clock's time in seconds, then mixes the samples due since the last
 * call, and a frame sink lets a test hear them. The audio system, the clip cache and the content
 * caches are shared by the whole process, so the fixture resets them around each test.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_source.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

/// A content folder of its own, and the log lines written meanwhile.
class AudioContent : public ::testing::Test {
 protected:
  // The clip cache and the audio system are reset here as well as in TearDown, so a test does not
  // depend on what ran before it in the process.
  void SetUp() override {
    ASSERT_TRUE(folder_.Ok());
    fs::create_directories(root_ / "audio");
    fs::create_directories(root_ / "scenes");
    content::SetRoot(root_.string());
    RegisterAudioTypes();
    ClearClipCache();
    ResetAudio();
  }
  void TearDown() override {
    // The world is emptied first, so its audio sources are gone before the caches and the audio
    // system they use are reset.
    world_.Clear();
    content::ClearCaches();
    ClearClipCache();
    ResetAudio();
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  int LinesWith(const std::string& text) const { return log_.Containing(text); }

  // `root_` is built from `folder_`, so it must stay below it. `world_` comes last and is
  // therefore destroyed first, while the log capture and the folder still exist.
  kestrune::testing::TempFolder folder_{"kestrune-audio"};
  const fs::path root_ = folder_.Path();
  kestrune::testing::LogCapture log_{LogLevel::Info};
  kestrune::testing::TestWorld world_;
};

std::string SpeakerScene(const std::string& clip) {
  return R"({"name": "S", "objects": [{"name": "Speaker", "components": [{"type": "AudioSource",
      "fields": {"clip": ")" +
         clip + R"(", "playOnAwake": true}}]}]})";
}

// A bad clip costs the sound, not the scene: loading succeeds and the source is left with an empty
// clip and voice 0.
TEST_F(AudioContent, AClipThatCannotBeReadIsRefusedOnceAndTheSceneStillLoads) {
  Write("audio/broken.wav", "RIFF....WAVEjunk that is not a wav file");
  Write("scenes/a.json", SpeakerScene("audio/broken.wav"));
  Write("scenes/b.json", SpeakerScene("audio/missing.wav"));
  // Scene a is loaded twice on purpose: the single log line expected for broken.wav shows that a
  // refusal is remembered and not reported again on each load.
  for (const char* scene : {"scenes/a.json", "scenes/a.json", "scenes/b.json"}) {
    SCOPED_TRACE(scene);
    ContentError error;
    auto roots = content::LoadScene(scene, world_, error);
    ASSERT_TRUE(roots) << error.Message();
    AudioSource* source = roots->front()->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->clip);
    EXPECT_EQ(source->Voice(), 0u);  // played on enable: nothing to play, nothing broken
  }
  EXPECT_EQ(LinesWith("audio/broken.wav"), 1);
  EXPECT_EQ(LinesWith("audio/missing.wav"), 1);
  Audio().EndFrame(1.0 / 60, 1.0f);  // the frame goes on
}

TEST_F(AudioContent, SourcesPlayTheirClipAndStopWhenSwitchedOff) {
  // 4410 mono samples last 0.1 s at 44100 Hz, long enough to be still playing at each step below.
  std::vector<float> tone(4410, 0.25f);
  const std::vector<uint8_t> wav = EncodeWav16(tone, 1, kSampleRate);
  Write("audio/tone.wav", std::string(wav.begin(), wav.end()));
  Write("scenes/a.json", SpeakerScene("audio/tone.wav"));
  std::vector<float> heard;
  // `assign` replaces the samples, so `heard` holds the latest frame only.
  Audio().SetFrameSink([&](std::span<const float> s) { heard.assign(s.begin(), s.end()); });
  ContentError error;
  auto roots = content::LoadScene("scenes/a.json", world_, error);
  ASSERT_TRUE(roots) << error.Message();
  AudioSource* source = roots->front()->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip.clip->Frames(), 4410);
  Audio().EndFrame(1.0 / 60, 1.0f);
  EXPECT_TRUE(Audio().GetMixer().IsPlaying(source->Voice()));
  EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.1f);
  const VoiceId voice = source->Voice();
  roots->front()->SetActive(false);
  Audio().EndFrame(2.0 / 60, 1.0f);
  // The clock stands at 5/60 s, about 0.083 s, before the 0.1 s clip could run out by itself. That
  // the voice is silent is thus due to SetActive(false).
  Audio().EndFrame(5.0 / 60, 1.0f);  // past the stop's fade
  EXPECT_FALSE(Audio().GetMixer().IsPlaying(voice));
  EXPECT_EQ(LinesWith("refused"), 0);
}

TEST_F(AudioContent, SteppedOutputMixesExactlyTheFramesShareOfTheRealClock) {
  int64_t total = 0;
  std::vector<size_t> sizes;
  Audio().SetFrameSink([&](std::span<const float> s) {
    // The sink gets interleaved stereo, so half the sample count is the number of frames.
    sizes.push_back(s.size() / 2);
    total += static_cast<int64_t>(s.size() / 2);
  });
  double t = 0;
  // EndFrame takes the running time, not a step. Ninety steps of 1/90 s make one second, and 44100
  // / 90 = 490 frames each, with no remainder to spread.
  for (int i = 0; i < 90; ++i) Audio().EndFrame(t += 1.0 / 90, 1.0f);  // 90 fps
  EXPECT_EQ(total, kSampleRate);
  EXPECT_EQ(Audio().FramesMixed(), kSampleRate);
  EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 490u);
  EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 490u);
}

// The override lies on top of the player's choice and does not replace it: UserMute stays the same
// while the override is on, and clearing it with nullopt brings that choice back.
TEST_F(AudioContent, MuteForOneRunOverridesThePlayersChoiceUntilCleared) {
  AudioSystem& audio = Audio();
  audio.SetMute(MuteState{true, false});
  EXPECT_EQ(audio.EffectiveMute(), (MuteState{true, false}));
  MuteState parsed;
  ASSERT_TRUE(ParseMute("all", parsed));
  EXPECT_FALSE(ParseMute("loud", parsed));
  audio.SetMuteOverride(MuteState{true, true});
  EXPECT_EQ(audio.EffectiveMute(), (MuteState{true, true}));
  EXPECT_EQ(audio.UserMute(), (MuteState{true, false}));
  audio.SetMuteOverride(std::nullopt);
  EXPECT_EQ(audio.EffectiveMute(), (MuteState{true, false}));
}

TEST_F(AudioContent, WithoutAnAudioDeviceTheGamePlaysSilent) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because setenv may invalidate the pointer getenv returned. Afterwards `old`
  // only tells whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(Audio().OpenDevice());
  EXPECT_EQ(Audio().Output(), OutputKind::None);
  EXPECT_EQ(LinesWith("no audio device"), 1);
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(100, 0.5f);
  // Play still hands out a voice id without a device, so callers need no special case.
  EXPECT_NE(Audio().Play(Sound{clip}, Bus::Effects), 0u);
  Audio().EndFrame(1.0 / 60, 1.0f);
  EXPECT_EQ(Audio().GetMixer().ActiveVoices(), 0);  // dropped, not piled up

  // SDL's dummy driver stands for a real device: opened, pulled on its own thread, closed.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // An SDL built without the dummy driver cannot open it, so this part runs only when opening
  // succeeds.
  if (Audio().OpenDevice()) {
    EXPECT_EQ(Audio().Output(), OutputKind::Device);
    Audio().Play(Sound{clip}, Bus::Effects);
    Audio().EndFrame(2.0 / 60, 1.0f);
    EXPECT_TRUE(Audio().CloseOutput());
  }
  // A variable that was not set is removed again, since an empty value is not the same as none.
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine::audio
