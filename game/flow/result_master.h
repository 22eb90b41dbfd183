#pragma once
// Decides when a level is over and what it pays: keeps the lists of living enemies and unbroken
// chests, shows how many remain, runs the bonus countdown, declares the win (reward counted up on
// the win panel, credited at once, next level stored) and takes the loss from the hazards.

#include <vector>

#include "game/flow/singleton.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/time/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

class EnemyBehavior;
class ChestBehavior;

class ResultMaster : public Singleton<ResultMaster> {
 public:
  // Designer-set interface parts.
  engine::Ref<engine::ui::Text> winReward;
  engine::Ref<engine::ui::Text> lostReward;
  engine::Ref<engine::ui::Text> rankLetter;
  engine::Ref<engine::ui::Text> timerLabel;
  engine::Ref<engine::ui::Text> levelRewardLabel;
  engine::Ref<engine::ui::Text> countToWinLabel;
  engine::Ref<engine::ui::Image> countIcon;
  std::string chestSprite;  // picture used when the level has no enemies
  std::string enemySprite;  // picture used otherwise
  engine::Ref<engine::Object> claimButton;
  engine::Ref<engine::Object> winPanel;
  engine::Ref<engine::Object> lostPanel;
  float reward = 0.0f;  // figure shown on both panels; tweened by Win() or Lost()
  engine::Ref<engine::ui::Slider> bossHealthBar;
  engine::audio::Sound winSound;   // the win sting
  engine::audio::Sound lostSound;  // the loss sting

  std::vector<engine::Ref<EnemyBehavior>> enemies;  // living enemies
  std::vector<engine::Ref<ChestBehavior>> chests;   // unbroken chests
  int enemiesCount = 0;  // enemies in the level at creation; never decreases
  int chestCount = 0;    // chests in the level at creation; never decreases
  bool bonusLevel = false;
  bool bossLevel = false;
  float timer = 0.0f;  // bonus play time so far
  int timeLimit = 0;   // seconds of the bonus countdown
  bool endOfGame = false;

  void Start() override;
  void Update() override;

  void Win();
  void Lost();
  void ClaimReward();
  void NextLevel();
  void RetryLevel();

  /// Removes an enemy from the living list (by reference; an absent one changes nothing).
  void RemoveEnemy(const EnemyBehavior* enemy);
  /// Removes a chest from the unbroken list (by reference; an absent one changes nothing).
  void RemoveChest(const ChestBehavior* chest);
  /// "won", "lost" or "playing", for the run report.
  const char* ResultText() const { return result_; }

 private:
  const char* result_ = "playing";
};

}  // namespace game
