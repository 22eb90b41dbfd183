// The chain-of-cuts mode on its real level: swipes place checkpoints (and the segments between
// them), the last lunge starts a 4 s wind-up, and the hero leaps to 1 unit above each checkpoint
// in order with a slow-motion beat, hiding each marker and the segment behind it. The chain's
// blade kills the enemies it reaches; one it does not reach stays, and the level is lost a
// second after the chain.

#include <algorithm>
#include <string>
#include <vector>

#include "game/enemies/enemy_behavior.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/alternate_controller.h"
#include "game/runner/autoplay_chain.h"
#include "game/ui/hud.h"
#include "game_run.h"
#include "level_lookup.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/line_renderer.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace scenario {
namespace {

constexpr float kRise = game::AlternateController::kLeapRise;

class ChainLevel : public ::testing::Test {
 protected:
  void Open(int lunges) {
    level_ = LevelNamed("Three Steps");
    ASSERT_GT(level_, 0);
    run_ = std::make_unique<GameRun>(RunConfig{.save = dir_.File("save.db"), .level = level_});
    ASSERT_TRUE(run_->RunUntil(
        [&] { return run_->ActiveBuildIndex() == level_ && game::AlternateController::Instance(); },
        20));
    run_->Frames(2);
    chain_ = game::AlternateController::Instance();
    ASSERT_TRUE(chain_ && chain_->character);
    ASSERT_TRUE(chain_->checkpoints.empty());
    chain_->swordLungeCount = lunges;  // the designer's number for this run
    run_->Frame();
  }
  GameRun& Run() { return *run_; }
  engine::Clock& Clock() { return run_->App().GetClock(); }
  glm::vec3 HeroPosition() const { return chain_->character->GetTransform().Position(); }

  /// One swipe whose release puts the next checkpoint at `target` (press, one held frame,
  /// release), then frames until the marker stands and the camera has followed.
  void Swipe(const glm::vec3& target, bool settle = true) {
    const glm::vec2 p = game::ChainPointerFor(*chain_, target);
    Run().Down(p);
    Run().Move(game::ChainPointerFor(*chain_, target));
    Run().Up(game::ChainPointerFor(*chain_, target));
    if (settle) Run().Frames(20);
  }
  int HitBursts() {
    int n = 0;
    for (engine::Object* o : Run().App().GetWorld().AllObjects())
      if (o->name.rfind("HitBurst", 0) == 0 && !o->IsPrototype() && !o->IsDestroying()) ++n;
    return n;
  }
  std::string HudText() {
    game::HUD* hud = Run().App().GetWorld().FindFirst<game::HUD>();
    return hud && hud->label ? hud->label->text : "";
  }

  TempDir dir_;
  int level_ = -1;
  std::unique_ptr<GameRun> run_;
  game::AlternateController* chain_ = nullptr;
};

TEST_F(ChainLevel, ATapOnTheMusicSwitchSpendsNoLunge) {
  Open(2);
  engine::Object* music = Run().App().GetWorld().FindObject("Canvas/StartPanel/MusicSwitch");
  ASSERT_NE(music, nullptr);
  auto* button = music->GetComponent<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  const glm::vec3 before = HeroPosition();
  Run().Click(*button);
  Run().Frames(30);
  EXPECT_EQ(chain_->swordLungeCount, 2);
  EXPECT_TRUE(chain_->checkpoints.empty());
  EXPECT_NEAR(glm::distance(HeroPosition(), before), 0.0f, 0.05f);
  EXPECT_FALSE(Run().Settings() && Run().Settings()->gameStarted);
}

TEST_F(ChainLevel, WithNoLungesInputIsIgnoredAllLevelAndTheCounterShowsZero) {
  Open(0);
  const glm::vec3 anchor = chain_->GetTransform().Position();
  const glm::vec3 hero = HeroPosition();
  for (int k = 0; k < 3; ++k) {
    Run().Down(GameRun::StarterPoint());
    Run().Move(GameRun::StarterPoint() + glm::vec2(120.0f, 80.0f));
    Run().Up(GameRun::StarterPoint() + glm::vec2(120.0f, 80.0f));
    Run().Frames(30);
  }
  Run().Frames(300);
  EXPECT_TRUE(chain_->checkpoints.empty());
  EXPECT_TRUE(chain_->lines.empty());
  EXPECT_FALSE(chain_->ChainStarted());
  EXPECT_EQ(chain_->swordLungeCount, 0);
  EXPECT_EQ(chain_->mouseCameraPoint, glm::vec3(0.0f));
  EXPECT_EQ(chain_->GetTransform().Position(), anchor);
  EXPECT_NEAR(glm::distance(HeroPosition(), hero), 0.0f, 0.05f);
  EXPECT_FALSE(chain_->line->Enabled());
  EXPECT_EQ(HudText(), "0");
}

TEST_F(ChainLevel, OneLungePlacesOneCheckpointAfterAFifthOfASecondAndLeapsToItFourSecondsOn) {
  Open(1);
  EXPECT_EQ(HudText(), "1");
  const glm::vec3 hero = HeroPosition();
  const glm::vec3 target = hero + glm::vec3(0.0f, 0.5f, 2.5f);
  Swipe(target, /*settle=*/false);
  const double released = Clock().GameTime();
  EXPECT_EQ(chain_->swordLungeCount, 0);
  EXPECT_TRUE(chain_->ChainStarted());
  ASSERT_TRUE(Run().RunUntil([&] { return !chain_->checkpoints.empty(); }, 30));
  EXPECT_NEAR(Clock().GameTime() - released, 0.2, 1.0 / 60 + 1e-6);
  ASSERT_EQ(chain_->checkpoints.size(), 1u);
  const glm::vec3 checkpoint = chain_->checkpoints[0]->GetTransform().Position();
  EXPECT_NEAR(checkpoint.z, target.z, 0.05f);
  EXPECT_NEAR(checkpoint.y, target.y, 0.05f);
  EXPECT_EQ(HudText(), "0");

  // The hero winds up in place for 4 s, then leaps.
  ASSERT_TRUE(Run().RunUntil([&] { return Clock().TimeScale() < 1.0f; }, 400));
  const double landed = Clock().GameTime() - released;
  EXPECT_NEAR(landed, 4.2, 2.0 / 60);
  EXPECT_NEAR(glm::distance(HeroPosition(), checkpoint + glm::vec3(0, kRise, 0)), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Clock().TimeScale(), 0.1f);
  EXPECT_FALSE(chain_->checkpoints[0]->ActiveSelf());
  ASSERT_TRUE(Run().RunUntil([&] { return chain_->ChainDone(); }, 200));
  EXPECT_TRUE(chain_->lines.empty()) << "one checkpoint draws no segment";
  EXPECT_EQ(Clock().TimeScale(), 1.0f);
}

TEST_F(ChainLevel, ThreeLungesDrawTwoSegmentsTheChainKillsWhatItReachesAndAMissLoses) {
  Open(3);
  game::ResultMaster* result = Run().Result();
  std::vector<game::EnemyBehavior*> enemies;
  for (const auto& e : Run().Settings()->enemies) enemies.push_back(e.Get());
  ASSERT_EQ(enemies.size(), 3u);
  std::sort(enemies.begin(), enemies.end(), [](auto* a, auto* b) {
    return a->GetTransform().Position().z < b->GetTransform().Position().z;
  });
  // Through the first two enemies, then onto the crate short of the third.
  std::vector<engine::Object*> crates = Run().Tagged("Sliceable");
  ASSERT_EQ(crates.size(), 1u);
  const glm::vec3 rise(0.0f, 0.3f, 0.0f);
  const std::vector<glm::vec3> targets = {
      enemies[0]->GetTransform().Position() + rise, enemies[1]->GetTransform().Position() + rise,
      crates[0]->GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f)};
  for (size_t k = 0; k < targets.size(); ++k) {
    Swipe(targets[k], k + 1 < targets.size());
    EXPECT_EQ(HudText(), std::to_string(2 - k));
  }
  ASSERT_TRUE(Run().RunUntil([&] { return chain_->checkpoints.size() == 3; }, 30));
  std::vector<glm::vec3> at;
  for (const auto& c : chain_->checkpoints) at.push_back(c->GetTransform().Position());
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(glm::distance(at[k], targets[k]), 0.0f, 0.1f);
  ASSERT_EQ(chain_->lines.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(chain_->lines[k]->GetPosition(0), at[k]);
    EXPECT_EQ(chain_->lines[k]->GetPosition(1), at[k + 1]);
  }

  // The hops: each ends 1 unit above its checkpoint in slow motion, hiding what it reached.
  size_t hop = 0;
  int burstsBeforeCut = 0;
  bool cutLive = false;
  while (!chain_->ChainDone()) {
    const float scaleBefore = Clock().TimeScale();
    if (!cutLive) burstsBeforeCut += HitBursts();
    cutLive = chain_->canCut;
    Run().Frame();
    ASSERT_LT(Clock().GameTime(), 60.0) << "the chain never ended";
    if (scaleBefore == 1.0f && Clock().TimeScale() == 0.1f) {
      ASSERT_LT(hop, 3u);
      SCOPED_TRACE(hop);
      EXPECT_NEAR(glm::distance(HeroPosition(), at[hop] + glm::vec3(0, kRise, 0)), 0.0f, 1e-3f);
      EXPECT_FALSE(chain_->checkpoints[hop]->ActiveSelf());
      if (hop > 0) {
        EXPECT_FALSE(chain_->lines[hop - 1]->GetObject().ActiveSelf());
      }
      if (hop < 2) {
        EXPECT_TRUE(chain_->lines[hop]->GetObject().ActiveSelf());
      }
      ++hop;
    }
  }
  EXPECT_EQ(hop, 3u);
  EXPECT_EQ(Clock().TimeScale(), 1.0f);
  EXPECT_EQ(burstsBeforeCut, 0) << "no hit effect before the cut event";
  EXPECT_TRUE(chain_->canCut);

  // Two enemies were on the chain and died of it; the third stands.
  ASSERT_EQ(result->enemies.size(), 1u);
  EXPECT_EQ(result->enemies.front().Get(), enemies[2]);
  EXPECT_FALSE(result->endOfGame);

  // The hero comes down on the crate: the live cut bursts on it every frame of the contact.
  int frames = 0, burstFrames = 0;
  int bursts = HitBursts();
  while (!result->endOfGame && frames < 120) {
    Run().Frame();
    ++frames;
    const int now = HitBursts();
    if (now > bursts) ++burstFrames;
    bursts = now;
  }
  EXPECT_GT(burstFrames, 0) << "no hit effect on the crate under the hero";
  EXPECT_TRUE(result->endOfGame);
  EXPECT_STREQ(result->ResultText(), "lost");
  EXPECT_NEAR(frames / 60.0, 1.0, 2.0 / 60) << "the loss comes a second after the chain";
  EXPECT_EQ(Run().Events("lost").size(), 1u);
}

}  // namespace
}  // namespace scenario
