#pragma once
// Decides when a level is over and what it pays: keeps the lists of living enemies and unbroken
// chests, shows how many remain, runs the bonus countdown, declares the win (reward counted up on
// the win panel, credited at once, next level stored) and takes the loss from the hazards.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "game/flow/singleton.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/time/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

/// What ended the hero's run: named on the loss panel and in the report.
enum class LossCause { Fell, Shot, Struck, Boss, ChainBroken };

const char* LossCauseName(LossCause cause);   // "fell", "shot", ...
const char* LossCauseTitle(LossCause cause);  // "YOU FELL", "SHOT DOWN", ...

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
  engine::Ref<engine::ui::Text> lostTitle;        // names what ended the run
  engine::Ref<engine::Object> hudRank;            // the HUD's rank meter: play start to the end
  engine::Ref<engine::ui::CanvasGroup> hitFlash;  // a red screen, faded in when the hero is hit
  engine::audio::Sound hitSound;                  // the blow that hits the hero
  float reward = 0.0f;  // figure shown on both panels; tweened by Win() or Lost()
  engine::Ref<engine::ui::Slider> bossHealthBar;
  // The end of the campaign, shown instead of the win panel when the last level is won.
  engine::Ref<engine::Object> campaignPanel;
  engine::Ref<engine::ui::Text> campaignLevels;
  engine::Ref<engine::ui::Text> campaignCoins;
  engine::Ref<engine::ui::Text> campaignRanks;
  engine::audio::Sound winSound;   // the win sting
  engine::audio::Sound lostSound;  // the loss sting
  /// The kill that wins the level (the last enemy, the last chest) plays in slow motion this
  /// long, the camera holding it, before the win panel. [>= 0] [s] real time
  float lastKillSeconds = 1.0f;
  /// The pace of that slow motion. [0..1]
  float lastKillTimeScale = 0.25f;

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
  /// A loss to a fall (what designers' bindings call).
  void Lost() { LoseTo(LossCause::Fell); }
  void LoseTo(LossCause cause);

 private:
  /// A blow on the hero: the screen flashes, the blow sounds and the camera shakes.
  void ShowHit();
  void ShowCampaignEnd();

 public:
  void ClaimReward();
  void NextLevel();
  void RetryLevel();

  /// Removes an enemy from the living list (by reference; an absent one changes nothing).
  void RemoveEnemy(const EnemyBehavior* enemy);
  /// Removes a chest from the unbroken list (by reference; an absent one changes nothing).
  void RemoveChest(const ChestBehavior* chest);
  /// "won", "lost" or "playing", for the run report.
  const char* ResultText() const { return result_; }
  /// The level is won and its last kill plays before the win panel: the game has ended (no
  /// loss can come), the win itself comes with the panel.
  bool WinPending() const { return lastKillLeft_ >= 0.0f; }
  /// Where the last kill happened, while it plays (or the dying boss, while it falls): the
  /// camera frames it.
  std::optional<glm::vec3> LastKillPoint() const;

 private:
  /// The last target went: the win waits for the kill's slow motion.
  void BeginLastKill();

  const char* result_ = "playing";
  float lastKillLeft_ = -1.0f;     // [s] real time before the win; below 0: none pending
  glm::vec3 lastRemovedAt_{0.0f};  // where the latest enemy or chest left the lists
  bool removedAny_ = false;
  bool rankShown_ = false;  // the HUD's rank meter came on with the play
};

}  // namespace game
