// Cuts on a real level: a prop splits into two debris halves that shrink away after ten real
// seconds; cut enemies leave the living list at once and the last one wins the level.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/economy/inventory.h"
#include "game/economy/save_manager.h"
#include "game/enemies/enemy_behavior.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/slicing/cap_flash.h"
#include "game_run.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/save/save_store.h"
#include "platform/time/clock.h"

namespace scenario {
namespace {

constexpr float kOvershoot = 1.0f;
constexpr glm::vec3 kBodyMiddle{0.0f, 0.8f, 0.0f};

int Coins(GameRun& run) {
  game::SaveManager* save = run.Save();
  return save && save->Inventory ? save->Inventory->coins : -1;
}

/// The nearest object of `candidates` to the hero in the plane of play.
engine::Object* Nearest(GameRun& run, const std::vector<engine::Object*>& candidates,
                        bool activeOnly = true) {
  const glm::vec3 hero = run.Hero()->GetTransform().Position();
  engine::Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (engine::Object* o : candidates) {
    if (activeOnly && !o->ActiveInHierarchy()) continue;
    const glm::vec3 p = o->GetTransform().Position();
    const float d = glm::length(glm::vec2(p.z - hero.z, p.y - hero.y));
    if (d < bestDistance) bestDistance = d, best = o;
  }
  return best;
}

std::vector<engine::Object*> EnemyObjects(
    const std::vector<engine::Ref<game::EnemyBehavior>>& list) {
  std::vector<engine::Object*> out;
  for (const auto& e : list)
    if (game::EnemyBehavior* enemy = e.Get()) out.push_back(&enemy->GetObject());
  return out;
}

bool Listed(const game::ResultMaster& result, const game::EnemyBehavior* enemy) {
  return std::any_of(result.enemies.begin(), result.enemies.end(),
                     [&](const engine::Ref<game::EnemyBehavior>& e) { return e.Get() == enemy; });
}

TEST(PropCut, TwoTaggedHalvesOnLayerNineTwentyPointsFiveCoinsPerCutAndTheHalvesShrinkInRealTime) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  game::ResultMaster* result = run.Result();
  game::RankMaster* rank = run.Rank();
  engine::Clock& clock = run.App().GetClock();
  ASSERT_TRUE(player && result && rank);

  engine::Object* prop = Nearest(run, run.Tagged("Sliceable"));
  ASSERT_NE(prop, nullptr) << "level 1 has no prop";
  const engine::Ref<engine::Object> source(prop);
  const auto* look = prop->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  // The halves keep the prop's materials and close the cut with its own.
  std::vector<engine::MaterialPtr> halfLook = look->materials;
  halfLook.push_back(look->SharedMaterial());
  ASSERT_TRUE(run.Tagged("LevelNumber").empty());

  // The first slash of the level carries the cut plane straight through the prop's middle, or
  // as low as it goes: the dash stops at the ground the hero stands on.
  glm::vec3 aim = prop->GetTransform().Position() - run.CutPlaneOffset();
  aim.y = std::max(aim.y, run.Hero()->GetTransform().Position().y);
  run.PressAndAim(GameRun::StarterPoint(), run.DeflectionToward(aim, kOvershoot));
  run.Release();
  ASSERT_TRUE(run.RunUntil([&] { return player->canCut; }, 60));

  const int coinsBefore = Coins(run);
  int cutFrames = 0;
  bool sourceCut = false;
  std::vector<engine::Ref<engine::Object>> halves;
  // Every piece made in the dash (halves may be cut again) with the real time it was made.
  std::vector<std::pair<engine::Ref<engine::Object>, double>> made;
  while (player->canCut) {
    const size_t livingBefore = result->enemies.size();
    const float pointsBefore = rank->TargetRankPoints();
    std::vector<engine::Object*> piecesSeen = run.Tagged("LevelNumber");
    run.Frame();
    std::vector<engine::Object*> pieces = run.Tagged("LevelNumber");
    std::vector<engine::Ref<engine::Object>> fresh;
    for (engine::Object* piece : pieces)
      if (std::find(piecesSeen.begin(), piecesSeen.end(), piece) == piecesSeen.end())
        fresh.emplace_back(piece);
    for (const auto& piece : fresh) made.emplace_back(piece, clock.RealTime());
    if (!fresh.empty() || result->enemies.size() < livingBefore) ++cutFrames;
    if (!sourceCut && !source) {
      sourceCut = true;
      halves = fresh;
      ASSERT_EQ(halves.size(), 2u);
      for (const auto& half : halves) {
        EXPECT_EQ(half->tag, "LevelNumber");
        EXPECT_EQ(half->layer, 9);
        // The cut face glows at first over a copy of its material, which comes back after.
        std::vector<engine::MaterialPtr> shown =
            half->GetComponent<engine::MeshRenderer>()->materials;
        const auto* flash = half->GetComponent<game::CapFlash>();
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->CutMaterial(), halfLook.back());
        shown.back() = flash->CutMaterial();
        EXPECT_EQ(shown, halfLook);
      }
      // The drain of this frame's physics steps came before the cut.
      EXPECT_NEAR(rank->TargetRankPoints() - pointsBefore, 20.0f, 0.1f * rank->currentRank + 1e-4f);
    }
  }
  ASSERT_TRUE(sourceCut) << "the dash missed the prop";
  EXPECT_EQ(Coins(run) - coinsBefore, 5 * cutFrames);
  EXPECT_GE(cutFrames, 1);

  // Each piece waits 10 s of real time, then shrinks over 2 s of game time and goes. Half
  // speed shows which clock is which: the shrink ends 10 + 4 real seconds after the cut.
  struct Debris {
    engine::Ref<engine::Object> piece;
    double made;
    glm::vec3 scale;
  };
  std::vector<Debris> debris;
  double last = 0.0;
  for (const auto& [piece, time] : made)
    if (piece) {
      debris.push_back({piece, time, piece->GetTransform().LocalScale()});
      last = std::max(last, time);
    }
  ASSERT_FALSE(debris.empty());
  clock.SetTimeScale(0.5f);
  int shrinking = 0;
  while (clock.RealTime() < last + 14.0 + 3 * kFrame) {
    run.Frame();
    const double now = clock.RealTime();
    for (size_t i = 0; i < debris.size(); ++i) {
      const Debris& d = debris[i];
      if (now < d.made + 10.0 - kFrame) {
        ASSERT_TRUE(d.piece) << "piece " << i << " went before its 10 s";
        ASSERT_EQ(d.piece->GetTransform().LocalScale(), d.scale)
            << "piece " << i << " at " << now - d.made;
      } else if (now > d.made + 10.0 + 3 * kFrame && now < d.made + 14.0 - 3 * kFrame) {
        ASSERT_TRUE(d.piece) << "piece " << i << " went before its shrink ended";
        ASSERT_LT(d.piece->GetTransform().LocalScale().x, d.scale.x) << "piece " << i;
        ++shrinking;
      } else if (now > d.made + 14.0 + 2 * kFrame) {
        ASSERT_FALSE(d.piece) << "piece " << i << " is still there " << now - d.made
                              << " s after its cut";
      }
    }
  }
  EXPECT_GT(shrinking, 0);
  EXPECT_FALSE(source);
}

// Halves skip contacts with each other (settled piles stay cheap), yet land on the ground as
// any prop does: two crates dropped one above the other on level 1's first platform end up at
// one height on the halves' layer, stacked on the props' layer.
TEST(HalvesLayer, HalvesPassThroughEachOtherAndRestOnTheGroundWherePropsStack) {
  struct Case {
    const char* layer;
    float restingGap;  // [wu] upper crate above the lower one, once both rest
  };
  for (const Case& c : {Case{"Halves", 0.0f}, Case{"Sliceable", 1.0f}}) {
    TempDir dir;
    GameRun run({.save = dir.File("save.db"), .level = 1});
    ASSERT_TRUE(run.WaitForLevel(1));
    engine::World& world = run.App().GetWorld();
    engine::ContentError error;
    engine::Object* crate = engine::content::LoadTemplate("templates/crate.json", world, error);
    ASSERT_NE(crate, nullptr) << error.Message();
    const int layer = engine::content::Settings().LayerByName(c.layer);
    ASSERT_GE(layer, 0) << c.layer;
    // Clear of the hero (z = -8) and the sleeping enemies (z = -10.5 and -0.5).
    engine::Object* drops[2];
    for (int i = 0; i < 2; ++i) {
      drops[i] = &world.Instantiate(*crate, glm::vec3(0.0f, 1.0f + 1.5f * i, -5.5f),
                                    glm::quat(1, 0, 0, 0));
      drops[i]->layer = layer;
    }
    const engine::Ref<engine::Object> lower(drops[0]), upper(drops[1]);
    run.Frames(180);
    ASSERT_TRUE(lower && upper);
    const float lowerY = lower->GetTransform().Position().y;
    const float upperY = upper->GetTransform().Position().y;
    EXPECT_GT(lowerY, 0.0f) << c.layer << ": the lower crate went through the platform";
    EXPECT_NEAR(upperY - lowerY, c.restingGap, 0.1f) << c.layer;
  }
}

TEST(EnemyCut, ACutEnemyLeavesTheListAtOnceAndTheLastOneWinsWithTheRankReward) {
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  game::ResultMaster* result = run.Result();
  game::SaveManager* save = run.Save();
  ASSERT_TRUE(player && result && save && save->Store());
  const int enemiesCount = result->enemiesCount;
  ASSERT_GT(enemiesCount, 0);
  const int levelBefore = save->currentLvl;
  const int rewardLevelsBefore = save->rewardLvlPlayed;

  int64_t emptiedFrame = -1;
  int64_t winFrame = -1;
  int rankAtWin = -1;
  int coinsBeforeWinFrame = 0;
  int deaths = 0;
  for (int slash = 0; slash < 3 * enemiesCount + 3 && !result->endOfGame; ++slash) {
    // Before the start the living list is empty; the start panel's list holds the enemies.
    std::vector<engine::Object*> targets =
        EnemyObjects(run.Settings()->gameStarted ? result->enemies : run.Settings()->enemies);
    // Enemies are switched off until the start panel goes.
    engine::Object* target = Nearest(run, targets, /*activeOnly=*/false);
    ASSERT_NE(target, nullptr);
    run.PressAndAim(
        GameRun::StarterPoint(),
        run.DeflectionToward(target->GetTransform().Position() + kBodyMiddle, kOvershoot));
    run.Release();

    // Every frame until the player may aim again: a cut enemy is off the list in its frame.
    for (int frame = 0; frame < 120; ++frame) {
      std::vector<engine::Ref<game::EnemyBehavior>> living = result->enemies;
      coinsBeforeWinFrame = Coins(run);
      const bool ended = result->endOfGame;
      run.Frame();
      for (const auto& ref : living) {
        game::EnemyBehavior* enemy = ref.Get();
        if (!enemy || enemy->controlable) continue;
        ++deaths;
        EXPECT_FALSE(Listed(*result, enemy))
            << enemy->GetObject().name << " was cut but is still listed";
        EXPECT_EQ(enemy->GetObject().tag, "Untagged");
      }
      if (emptiedFrame < 0 && !living.empty() && result->enemies.empty())
        emptiedFrame = run.FrameCount();
      if (!ended && result->endOfGame) {
        winFrame = run.FrameCount();
        rankAtWin = run.Rank()->currentRank;
        break;
      }
      if (player->canDraw && !player->inputReleased && !player->canCut) break;
    }
  }
  ASSERT_GE(winFrame, 0) << "the level was not won; enemies left: " << result->enemies.size();
  // The last kill plays in slow motion for the designer's length before the win comes.
  ASSERT_TRUE(result->WinPending());
  const double decidedAt = run.App().GetClock().RealTime();
  ASSERT_TRUE(run.RunUntil([&] { return !result->WinPending(); }, 600));
  EXPECT_NEAR(run.App().GetClock().RealTime() - decidedAt, result->lastKillSeconds, 1.5 * kFrame);
  EXPECT_STREQ(result->ResultText(), "won");
  EXPECT_EQ(deaths, enemiesCount);
  EXPECT_LE(winFrame - emptiedFrame, 1) << "the win came late";
  // The HUD's rank gives way to the win panel's own.
  ASSERT_NE(result->hudRank.Get(), nullptr);
  EXPECT_FALSE(result->hudRank->ActiveSelf()) << "the HUD rank shows through the win panel";

  // The reward for the rank reached, credited at once; the next level stored at once.
  const int reward = OrdinaryReward(enemiesCount, rankAtWin);
  std::vector<json> wins = run.Events("win");
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0]["reward"], reward);
  bool credited = false;
  for (const json& c : run.EventsSince("coins", winFrame - 1))
    credited = credited ||
               (c["amount"] == reward && c["balance"].get<int>() >= coinsBeforeWinFrame + reward);
  EXPECT_TRUE(credited);
  save->WaitForSaves();  // the win's save is written off the frame
  EXPECT_EQ(save->Store()->LoadInt("CurrentLevel", -1), levelBefore + 1);
  EXPECT_EQ(save->currentLvl, levelBefore + 1);
  EXPECT_EQ(save->rewardLvlPlayed, rewardLevelsBefore + 1);
  EXPECT_EQ(save->Store()->LoadInt("current_lvl", -1), levelBefore + 1)
      << "the level the next start reads, with the reward";

  // The panel's figure counts up to the reward over 2 s.
  run.Frames(130);
  EXPECT_FLOAT_EQ(result->reward, static_cast<float>(reward));
}

// A dash cuts whatever its plane sweeps through however long the frames are: the same two
// slashes along level 1's platform cut the same objects at 10, 30 and 60 frames per second,
// and the second one wins the level.
class CutAtFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(CutAtFrameRate, TwoSlashesAlongTheFirstLevelCutTheSameObjects) {
  const int fps = GetParam();
  TempDir dir;
  GameRun run({.save = dir.File("save.db"), .level = 1, .frameTime = 1.0f / fps});
  ASSERT_TRUE(run.WaitForLevel(1));
  game::PlayerInput* player = run.Player();
  game::ResultMaster* result = run.Result();
  ASSERT_TRUE(player && result);

  // Level 1's line of targets from the hero (z -4) along the platform: Crate1 (z -1.5),
  // Enemy1 (1.5), Enemy2 (4), Barrel2 (5.5).
  struct Target {
    std::string name;
    engine::Ref<engine::Object> object;
    engine::Ref<game::EnemyBehavior> enemy;
  };
  std::vector<Target> targets;
  for (engine::Object* o : run.Tagged("Sliceable")) targets.push_back({o->name, o, {}});
  for (const auto& e : run.Settings()->enemies)
    if (game::EnemyBehavior* enemy = e.Get()) targets.push_back({enemy->GetObject().name, {}, e});
  auto cut = [&] {
    std::vector<std::string> names;
    for (const Target& t : targets) {
      const bool gone = t.enemy ? !t.enemy->controlable : !t.object;
      if (gone) names.push_back(t.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  };

  // Full deflection to the right: 6 units, to z 2, with the plane at chest height.
  run.PressAndAim(GameRun::StarterPoint(), {1.0f, 0.0f});
  run.Release();
  ASSERT_TRUE(run.WaitForDashEnd());
  EXPECT_EQ(cut(), (std::vector<std::string>{"Crate1", "Enemy1"}));
  ASSERT_TRUE(run.WaitUntilReady());
  EXPECT_EQ(cut(), (std::vector<std::string>{"Crate1", "Enemy1"})) << "the landing cut more";

  // Three quarters: 4.5 units, to z 6.5, short of the platform's end at 8.
  run.PressAndAim(GameRun::StarterPoint(), {0.75f, 0.0f});
  run.Release();
  ASSERT_TRUE(run.WaitForDashEnd());
  EXPECT_EQ(cut(), (std::vector<std::string>{"Barrel2", "Crate1", "Enemy1", "Enemy2"}));
  EXPECT_TRUE(result->endOfGame);
  // The win comes after the last kill's slow motion, the designer's length of real time.
  ASSERT_TRUE(run.RunUntil([&] { return !result->WinPending(); },
                           static_cast<int>(result->lastKillSeconds * fps) + 2));
  EXPECT_STREQ(result->ResultText(), "won");
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CutAtFrameRate, ::testing::Values(10, 30, 60),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::to_string(p.param) + "fps";
                         });

}  // namespace
}  // namespace scenario
