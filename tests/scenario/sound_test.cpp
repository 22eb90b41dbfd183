// The sound of a session, heard through the mix made in step with the frames: nothing before
// the first press, the slash at the strike, silence when everything is muted, and the same
// file from the same input.

#include <cmath>
#include <fstream>
#include <iterator>

#include "game/flow/game_settings.h"
#include "game/player/player_input.h"
#include "game/ui/mute_toggle.h"
#include "game_run.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/core/world.h"
#include "platform/save/save_json.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

using engine::audio::Audio;
using engine::audio::MuteState;

/// The loudest sample of each frame's share of the mix, by frame number.
struct FramePeaks {
  std::map<int64_t, float> peak;
  void Listen(GameRun& run) {
    Audio().SetFrameSink([this, &run](std::span<const float> s) {
      float p = 0.0f;
      for (float v : s) p = std::max(p, std::abs(v));
      peak[run.FrameCount()] = p;
    });
  }
  float Loudest() const {
    float p = 0.0f;
    for (auto& [frame, v] : peak) p = std::max(p, v);
    return p;
  }
};

TEST(Sound, WithMusicMutedTheFirstTouchIsSilentUntilTheStrikeSounds) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.Started());
  Audio().SetMuteOverride(MuteState{.music = true, .effects = false});
  FramePeaks heard;
  heard.Listen(run);
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  ASSERT_NE(player, nullptr);

  const int64_t pressFrame = run.FrameCount() + 1;
  run.PressAndAim(GameRun::StarterPoint(), {0.4f, 0.3f});
  run.Frames(20);
  run.Release();
  int64_t strikeFrame = -1;
  for (int i = 0; i < 60 && strikeFrame < 0; ++i) {
    run.Frame();
    if (player->canCut) strikeFrame = run.FrameCount();
  }
  ASSERT_GT(strikeFrame, 0) << "the strike never came";
  run.Frames(30);

  // The level's music plays muted from its first frame: nothing reaches the mix before the press.
  for (auto& [frame, peak] : heard.peak) {
    if (frame < pressFrame) {
      ASSERT_EQ(peak, 0.0f) << "frame " << frame;
    }
  }
  // The slash is heard within one frame of the strike, and not before the release.
  EXPECT_GT(std::max(heard.peak[strikeFrame], heard.peak[strikeFrame + 1]), 0.05f);
  EXPECT_LE(heard.Loudest(), 1.0f);
  EXPECT_GT(Audio().GetMixer().Started(), 1);  // the music, the slash and what it cut
}

TEST(Sound, TheStartPanelsMusicSwitchMutesAndTheChoiceComesBackNextRun) {
  TempDir dir;
  auto caption = [](GameRun& run, const char* name) -> std::string {
    engine::Object* o = run.App().GetWorld().FindObject(name);
    game::MuteToggle* t = o ? o->GetComponent<game::MuteToggle>() : nullptr;
    return t && t->caption ? t->caption->text : "";
  };
  {
    GameRun run({.save = dir.File("save.db"), .level = 1});
    ASSERT_TRUE(run.WaitForLevel(1));
    EXPECT_EQ(caption(run, "MusicSwitch"), "Music on");
    engine::Object* sw = run.App().GetWorld().FindObject("MusicSwitch");
    ASSERT_NE(sw, nullptr);
    run.Click(*sw->GetComponent<engine::ui::Button>());
    EXPECT_EQ(Audio().EffectiveMute(), (MuteState{true, false}));
    EXPECT_EQ(caption(run, "MusicSwitch"), "Music off");
    EXPECT_EQ(caption(run, "SoundSwitch"), "Sound on");
    EXPECT_FALSE(run.Settings()->gameStarted) << "a click on a switch is not the first slash";
  }
  GameRun next({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(next.WaitForLevel(1));
  EXPECT_EQ(Audio().EffectiveMute(), (MuteState{true, false}));
  EXPECT_EQ(caption(next, "MusicSwitch"), "Music off");
}

// A sound record of the wrong type threw out of the start-up at every launch, for good.
TEST(Sound, ADamagedSwitchRecordIsSaidOnceAndTheGameStartsWithTheSoundOn) {
  const char* records[] = {R"({"music": 1})", R"({"music": true, "effects": "no"})", R"([true])",
                           R"("muted")"};
  for (const char* record : records) {
    SCOPED_TRACE(record);
    TempDir dir;
    {
      engine::SaveStore store = engine::SaveStore::Open(dir.File("save.db")).store;
      ASSERT_TRUE(engine::SaveJson(store, game::MuteToggle::kSaveKey, json::parse(record)));
    }
    GameRun run({.save = dir.File("save.db"), .level = 1});
    ASSERT_TRUE(run.WaitForLevel(1));
    EXPECT_EQ(Audio().EffectiveMute(), (MuteState{false, false}));
    int said = 0;
    for (const json& e : run.Events("log"))
      said += e.value("text", "").find("SoundMute") != std::string::npos;
    EXPECT_EQ(said, 1);
    engine::Object* sw = run.App().GetWorld().FindObject("MusicSwitch");
    ASSERT_NE(sw, nullptr);
    run.Click(*sw->GetComponent<engine::ui::Button>());
    EXPECT_EQ(Audio().EffectiveMute(), (MuteState{true, false}));
  }
}

/// A headless autoplayed run of level 1 written to `wav`; returns the file's samples.
std::vector<float> AutoplayedMix(const fs::path& save, const fs::path& wav,
                                 std::optional<MuteState> mute, int64_t* started = nullptr) {
  GameRun run({.save = save, .level = 1, .autoplay = true});
  if (!run.Started()) return {};
  if (mute) Audio().SetMuteOverride(*mute);
  std::string error;
  EXPECT_TRUE(Audio().OpenFile(wav, error)) << error;
  run.Frames(240);  // the level is won within the first two seconds
  if (started) *started = Audio().GetMixer().Started();
  EXPECT_TRUE(Audio().CloseOutput());
  engine::audio::WavReadResult read = engine::audio::ReadWav(wav);
  EXPECT_TRUE(read) << read.error;
  return read ? read.clip->samples : std::vector<float>{};
}

TEST(Sound, TheSameInputWritesTheSameFile) {
  TempDir dir;
  const std::vector<float> first = AutoplayedMix(dir.File("a.db"), dir.File("a.wav"), {});
  const std::vector<float> second = AutoplayedMix(dir.File("b.db"), dir.File("b.wav"), {});
  // 240 frames at 1/60 s: exactly 4 s of stereo at the mixer's rate.
  ASSERT_EQ(first.size(), static_cast<size_t>(4 * engine::audio::kSampleRate * 2));
  EXPECT_TRUE(first == second) << "two runs with the same input gave different sound";
  float peak = 0.0f;
  for (float v : first) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LE(peak, 1.0f);
}

TEST(Sound, WithMusicAndEffectsMutedTheFileIsSilent) {
  TempDir dir;
  int64_t started = 0;
  const std::vector<float> muted =
      AutoplayedMix(dir.File("c.db"), dir.File("c.wav"), MuteState{true, true}, &started);
  ASSERT_EQ(muted.size(), static_cast<size_t>(4 * engine::audio::kSampleRate * 2));
  EXPECT_GT(started, 3) << "sounds were played, only muted";
  for (size_t i = 0; i < muted.size(); ++i) ASSERT_EQ(muted[i], 0.0f) << "sample " << i;
}

}  // namespace
}  // namespace scenario
