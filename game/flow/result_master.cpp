#include "game/flow/result_master.h"

#include <algorithm>
#include <string>

#include "game/economy/chest_behavior.h"
#include "game/economy/save_manager.h"
#include "game/economy/shop.h"
#include "game/enemies/boss_behavior.h"
#include "game/enemies/enemy_behavior.h"
#include "game/flow/boss_level.h"
#include "game/flow/game_settings.h"
#include "game/player/camera_zoom.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/rules/game_rules.h"
#include "game/ui/enemy_marker.h"
#include "platform/audio/audio_system.h"
#include "platform/content/scene_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/services.h"
#include "platform/run/report.h"
#include "platform/time/clock.h"
#include "platform/ui/number_format.h"

namespace game {

namespace {
constexpr float kRewardCountSeconds = 2.0f;
constexpr float kTimeScaleEaseSeconds = 0.5f;
constexpr int kTimerWarningSeconds = 10;
constexpr glm::vec4 kTimerWarningColour{1.0f, 0.0f, 0.0f, 1.0f};

void SetObjectActive(engine::Object* object, bool on) {
  if (object) object->SetActive(on);
}

std::vector<engine::Ref<EnemyBehavior>> ActiveEnemies() {
  std::vector<engine::Ref<EnemyBehavior>> out;
  for (EnemyBehavior* enemy : engine::Running().Get<engine::World>().FindAll<EnemyBehavior>())
    out.emplace_back(enemy);
  return out;
}

std::string PlayMoreText(int played) {
  const int left = Rules().levelsPerReward - played;
  return "Play " + std::to_string(left) + (left == 1 ? " more level" : " more levels") +
         " to get your reward";
}

// The markers' overlay sits under the panels: the level's end takes it off, or its labels
// would show through the panel and its title.
void HideMarkers() {
  if (engine::ui::Canvas* markers = FindEnemyCanvas(engine::Running().Get<engine::World>()))
    markers->GetObject().SetActive(false);
}

void HideAimLine() {
  if (PlayerInput* player = PlayerInput::Instance())
    if (engine::LineRenderer* line = player->line.Get()) line->SetEnabled(false);
}
}  // namespace

void ResultMaster::Start() {
  // The rank meter stands where the start panel names the level: it comes with the play.
  SetObjectActive(hudRank.Get(), false);
  enemies = ActiveEnemies();
  if (bossLevel) FillBossHealthBar(bossHealthBar.Get());
  chests.clear();
  for (ChestBehavior* chest : GetWorld().FindAll<ChestBehavior>()) chests.emplace_back(chest);

  if (engine::ui::Image* icon = countIcon.Get())
    icon->SetSprite(enemiesCount <= 0 ? chestSprite : enemySprite);

  SaveManager* save = SaveManager::Instance();
  int played = save ? save->rewardLvlPlayed : 0;
  if (played < Rules().levelsPerReward) {
    if (engine::ui::Text* label = levelRewardLabel.Get()) label->SetText(PlayMoreText(played));
  } else {
    if (engine::ui::Text* label = levelRewardLabel.Get())
      label->SetText("You can take your " + std::to_string(Rules().levelsPerReward) +
                     " level reward!");
    SetObjectActive(claimButton.Get(), true);
  }
}

void ResultMaster::Update() {
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  // Counted from the frame after the kill's, as the clock's hold is.
  if (WinPending()) {
    lastKillLeft_ -= clock.UnscaledDeltaTime();
    if (lastKillLeft_ <= 1e-6f) {
      lastKillLeft_ = -1.0f;
      Win();
    }
  }

  const std::string figure = engine::FormatN0(reward);
  if (engine::ui::Text* label = winReward.Get()) label->SetText(figure);
  if (engine::ui::Text* label = lostReward.Get()) label->SetText(figure);

  int wholeSeconds = static_cast<int>(timer);  // truncated toward zero
  if (engine::ui::Text* label = timerLabel.Get())
    label->SetText("Remain: " + std::to_string(timeLimit - wholeSeconds) + " seconds");

  GameSettings* settings = GameSettings::Instance();
  bool started = settings && settings->gameStarted;
  if (started && !rankShown_) {
    rankShown_ = true;
    if (!endOfGame) SetObjectActive(hudRank.Get(), true);
  }
  if (engine::ui::Text* label = countToWinLabel.Get()) {
    // Until the start the living list is still empty, so the level's total stands for it. From
    // the start the list itself counts: a loss shows who is left, and the frame that empties it
    // shows 0 rather than the total.
    const int listed = static_cast<int>(bonusLevel ? chests.size() : enemies.size());
    const int total = bonusLevel ? chestCount : enemiesCount;
    label->SetText(std::to_string(started || listed > 0 ? listed : total));
  }

  // Boss levels are won by the boss alone.
  if (bossLevel && !endOfGame &&
      BossLevelWon(bossHealthBar.Get(), engine::Running().Get<engine::Clock>().DeltaTime())) {
    Win();
    endOfGame = true;
  }

  if (bonusLevel && !endOfGame && started) {
    timer += engine::Running().Get<engine::Clock>().DeltaTime();
    wholeSeconds = static_cast<int>(timer);
    if (timeLimit - wholeSeconds <= kTimerWarningSeconds)
      if (engine::ui::Text* label = timerLabel.Get()) label->color = kTimerWarningColour;
    // Time never loses a bonus level: the end of the countdown wins it with chests left. Only
    // the whole second itself counts; a frame that jumps past it ends nothing.
    if (wholeSeconds == timeLimit && !chests.empty()) {
      Win();
      endOfGame = true;
    }
  }

  bool cleared = bonusLevel ? chests.empty() : enemies.empty();
  if (cleared && !bossLevel && !endOfGame && started) BeginLastKill();
}

void ResultMaster::BeginLastKill() {
  // Decided now: nothing after the last kill may lose the level, and play stops.
  endOfGame = true;
  HideAimLine();
  // A level that starts empty was won by no kill.
  if (lastKillSeconds <= 0.0f || !removedAny_) {
    Win();
    return;
  }
  lastKillLeft_ = lastKillSeconds;
  // A hold, not a write of the shared scale: whatever the aim, a rank burst or the ease of the
  // win do to that scale, the kill plays at this pace and the pace comes back by itself.
  engine::Running().Get<engine::Clock>().Hold(lastKillTimeScale, lastKillSeconds, /*heard=*/true);
  engine::report::Record("lastKill",
                         {{"seconds", lastKillSeconds}, {"timeScale", lastKillTimeScale}});
}

std::optional<glm::vec3> ResultMaster::LastKillPoint() const {
  // The boss's death is staged in a slow motion of its own, which wins the level at its end.
  if (bossLevel) {
    const BossBehavior* boss = BossBehavior::Instance();
    if (boss && boss->Dying() && boss->controlable) return boss->GetTransform().Position();
    return std::nullopt;
  }
  if (!WinPending() || !removedAny_) return std::nullopt;
  return lastRemovedAt_;
}

void ResultMaster::Win() {
  engine::SceneManager& scenes = engine::Running().Get<engine::SceneManager>();
  const int index = scenes.ActiveBuildIndex();
  const bool lastLevel = index >= scenes.SceneCount() - 1;
  SetObjectActive(winPanel.Get(), !lastLevel);
  // The panel shows the rank itself; the HUD's would show through it.
  SetObjectActive(hudRank.Get(), false);
  HideMarkers();

  RankMaster* rank = RankMaster::Instance();
  int r = rank ? rank->currentRank : 0;
  const int total = Rules().WinReward(enemiesCount, r, bonusLevel, chestCount, bossLevel);

  engine::Running().Get<engine::TweenService>().Value(
      [this] { return reward; }, [this](float v) { reward = v; }, static_cast<float>(total),
      kRewardCountSeconds, engine::TimeKind::Game, {}, this);
  engine::device::HapticsService(Context()).Pulse(engine::HapticKind::Success, {});
  engine::audio::Audio().PlayInterface(winSound);

  // The next level: index 0 is the start scene, so after the last level play goes on at 1.
  int next = lastLevel ? 1 : index + 1;
  SaveManager* save = SaveManager::Instance();
  if (save) {
    save->currentLvl = next;
    save->rewardLvlPlayed = lastLevel ? 0 : save->rewardLvlPlayed + 1;
    save->RecordRank(index, r);
    if (lastLevel) ++save->campaignsWon;
  }

  if (engine::ui::Text* label = rankLetter.Get()) {
    if (rank) {
      label->color = r > 4 ? rank->premiumColor : rank->simpleColor;
      if (engine::ui::Text* letter = rank->shortText.Get()) label->SetText(letter->text);
    }
  }
  HideAimLine();

  // On the game clock: from a slow motion the ease takes longer than half a real second.
  engine::Running().Get<engine::TweenService>().Value(
      [] { return engine::Running().Get<engine::Clock>().TimeScale(); },
      [](float v) { engine::Running().Get<engine::Clock>().SetTimeScale(v); }, 1.0f,
      kTimeScaleEaseSeconds, engine::TimeKind::Game);

  if (Shop* shop = Shop::Instance()) shop->SmoothCoinChange(total);
  if (lastLevel) ShowCampaignEnd();
  if (save) save->StoreWin(next);  // after the credit: the level and its reward land together
  endOfGame = true;
  result_ = "won";
  engine::report::Record("win", {{"reward", total}, {"rank", r}, {"nextLevel", next}});
  engine::LogDebug("Win: " + std::to_string(total));
}

void ResultMaster::ShowCampaignEnd() {
  SetObjectActive(campaignPanel.Get(), true);
  SaveManager* save = SaveManager::Instance();
  if (engine::ui::Text* label = campaignLevels.Get()) {
    // Levels of the campaign won in any session, this last one included.
    const int won = save ? save->LevelsWonCount() : 1;
    label->SetText(std::to_string(won) + (won == 1 ? " level won" : " levels won"));
  }
  if (engine::ui::Text* label = campaignCoins.Get())
    label->SetText(engine::FormatN0(save && save->Inventory ? save->Inventory->coins : 0));
  if (engine::ui::Text* label = campaignRanks.Get()) {
    // How many levels reached each letter, from the top: "S 3   A 12   B 9".
    static constexpr const char* kLetters[] = {"", "D", "C", "B", "A", "S"};
    std::string line;
    for (int rank = 5; rank >= 1; --rank) {
      const int count =
          save ? static_cast<int>(std::count(save->bestRanks.begin(), save->bestRanks.end(), rank))
               : 0;
      if (count == 0) continue;
      if (!line.empty()) line += "   ";
      line += std::string(kLetters[rank]) + " " + std::to_string(count);
    }
    label->SetText(line.empty() ? "No rank yet" : line);
  }
}

const char* LossCauseName(LossCause cause) {
  switch (cause) {
    case LossCause::Fell:
      return "fell";
    case LossCause::Shot:
      return "shot";
    case LossCause::Struck:
      return "struck";
    case LossCause::Boss:
      return "boss";
    case LossCause::ChainBroken:
      return "chain";
  }
  return "fell";
}

const char* LossCauseTitle(LossCause cause) {
  switch (cause) {
    case LossCause::Fell:
      return "YOU FELL";
    case LossCause::Shot:
      return "SHOT DOWN";
    case LossCause::Struck:
      return "CUT DOWN";
    case LossCause::Boss:
      return "THE BOSS WON";
    case LossCause::ChainBroken:
      return "CHAIN BROKEN";
  }
  return "YOU FELL";
}

void ResultMaster::ShowHit() {
  constexpr float kFlashSeconds = 0.45f;
  constexpr float kShakeSeconds = 0.3f;
  constexpr float kShakeSize = 0.25f;  // [wu]
  engine::audio::Audio().PlayInterface(hitSound);
  if (engine::ui::CanvasGroup* flash = hitFlash.Get()) {
    flash->alpha = 1.0f;
    engine::Running().Get<engine::TweenService>().Value(
        [flash] { return flash->alpha; }, [flash](float v) { flash->alpha = v; }, 0.0f,
        kFlashSeconds, engine::TimeKind::Real, {}, &flash->GetObject());
  }
  if (PlayerInput* player = PlayerInput::Instance())
    if (CameraZoom* zoom = player->GetObject().GetComponent<CameraZoom>())
      zoom->Shake(kShakeSeconds, kShakeSize);
}

void ResultMaster::LoseTo(LossCause cause) {
  if (!endOfGame) {
    if (cause != LossCause::Fell && cause != LossCause::ChainBroken) ShowHit();
    if (engine::ui::Text* title = lostTitle.Get()) title->SetText(LossCauseTitle(cause));
    PlayerInput* player = PlayerInput::Instance();
    if (player)
      if (engine::ParticleSystem* particles = player->deathParticles.Get()) particles->Play();
    for (const engine::Ref<EnemyBehavior>& enemy : enemies)
      if (EnemyBehavior* e = enemy.Get()) e->controlable = true;
    SetObjectActive(lostPanel.Get(), true);
    // The panel's title stands where the meter's praise does.
    SetObjectActive(hudRank.Get(), false);
    HideMarkers();
    int figure = std::clamp(enemiesCount - 10 * static_cast<int>(enemies.size()), 0, 1000);
    engine::Running().Get<engine::TweenService>().Value(
        [this] { return reward; }, [this](float v) { reward = v; }, static_cast<float>(figure),
        kRewardCountSeconds, engine::TimeKind::Game, {}, this);
    HideAimLine();
    engine::Running().Get<engine::Clock>().SetTimeScale(1.0f);
    result_ = "lost";
    engine::audio::Audio().PlayInterface(lostSound);
    engine::report::Record("lost", {{"cause", LossCauseName(cause)}});
    engine::LogDebug("Lost");
  }
  endOfGame = true;
}

void ResultMaster::ClaimReward() {
  if (Shop* shop = Shop::Instance()) shop->SmoothCoinChange(Rules().coinsForLevels);
  SetObjectActive(claimButton.Get(), false);
  SaveManager* save = SaveManager::Instance();
  if (save) save->rewardLvlPlayed = 0;
  if (engine::ui::Text* label = levelRewardLabel.Get())
    label->SetText(PlayMoreText(save ? save->rewardLvlPlayed : 0));
}

void ResultMaster::NextLevel() {
  if (SaveManager* save = SaveManager::Instance())
    engine::Running().Get<engine::SceneManager>().LoadScene(save->currentLvl);
}

void ResultMaster::RetryLevel() {
  engine::SceneManager& scenes = engine::Running().Get<engine::SceneManager>();
  scenes.LoadScene(scenes.ActiveBuildIndex());
}

void ResultMaster::RemoveEnemy(const EnemyBehavior* enemy) {
  auto it = std::find_if(enemies.begin(), enemies.end(),
                         [enemy](const engine::Ref<EnemyBehavior>& e) { return e.Get() == enemy; });
  if (it == enemies.end()) return;
  enemies.erase(it);
  lastRemovedAt_ = enemy->GetTransform().Position();
  removedAny_ = true;
  // The report's kills put a frame to each death (the screenshot tools pick their moment by it).
  engine::report::Record(
      "kill", {{"enemy", enemy->GetObject().name}, {"left", static_cast<int>(enemies.size())}});
}

void ResultMaster::RemoveChest(const ChestBehavior* chest) {
  auto it = std::find_if(chests.begin(), chests.end(),
                         [chest](const engine::Ref<ChestBehavior>& c) { return c.Get() == chest; });
  if (it == chests.end()) return;
  chests.erase(it);
  lastRemovedAt_ = chest->GetTransform().Position();
  removedAny_ = true;
}

}  // namespace game
