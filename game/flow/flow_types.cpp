/*
 * Describes the three flow components to the engine's reflection: each chain ties a type name, its
 * fields and its callable methods to the C++ members, and ends in Register. The strings are the
 * names by which members are known outside the code, so renaming a C++ member leaves them as they
 * are, while changing a string changes what bindings must call. State that the components work out
 * during play is kept out, so the fields listed are the ones a designer sets.
 */
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/flow/scene_loader.h"
#include "game/game_types.h"
#include "game/player/joystick_screen.h"
#include "game/ui/panel_animator.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterFlowTypes() {
  // Neither gameStarted nor the enemy and chest lists are registered: the flag must begin false,
  // and Awake clears and refills both lists. Of the two methods, HideCanvasGroup has to come
  // before StartGame, because it returns at once when the game has started and would then leave
  // the enemies switched off.
  engine::TypeBuilder<GameSettings>("GameSettings",
                                    "Every level: holds the level until the first touch on the "
                                    "start panel's \"Starter\" element; that "
                                    "touch's release starts the game.")
      .Field("startScreen", &GameSettings::startScreen,
             "The start panel; its canvas group blocks input while the start screen is up.")
      .Field("_joystickScreen", &GameSettings::_joystickScreen,
             "The stick area fed before the start.")
      .Method("StartGame", &GameSettings::StartGame)
      .Method("HideCanvasGroup", &GameSettings::HideCanvasGroup)
      .Register();
  // Has methods only, no fields. CampaignOrderProblem and HoldsLevelLoader state the matching
  // rules for the build list: the start scene sits at index 0 and is the one that carries this
  // component.
  engine::TypeBuilder<SceneLoader>("SceneLoader",
                                   "Start scene only: loads the saved level on its first frame.")
      .Method("NextLevel", &SceneLoader::NextLevel)
      .Method("RetryLevel", &SceneLoader::RetryLevel)
      .Register();
  // Running values such as reward, timer and the living lists are left out, as are enemiesCount
  // and chestCount, which GameSettings::Awake writes. Lost is registered rather than LoseTo since
  // it needs no cause: it reports a fall. A bonus level needs timeLimit above 0, because the
  // countdown wins when the whole seconds played equal it; at 0 that holds on the first frame of
  // play. The last kill's length is real time: 1 s at a pace of 0.25 shows about a quarter second
  // of game time. Boss levels skip that slow motion.
  engine::TypeBuilder<ResultMaster>(
      "ResultMaster",
      "Every level: decides the win and the loss, counts the reward up on the win panel, pays it "
      "and "
      "stores the next level; the panels' buttons call NextLevel, RetryLevel and ClaimReward.")
      .Field("winReward", &ResultMaster::winReward, "Reward figure on the win panel (\"n0\").")
      .Field("lostReward", &ResultMaster::lostReward, "Figure on the loss panel (\"n0\").")
      .Field("rankLetter", &ResultMaster::rankLetter, "Rank letter on the win panel.")
      .Field("timerLabel", &ResultMaster::timerLabel, "Countdown of bonus levels.")
      .Field("levelRewardLabel", &ResultMaster::levelRewardLabel, "Message about the level reward.")
      .Field("countToWinLabel", &ResultMaster::countToWinLabel,
             "Enemies or chests still to destroy.")
      .Field("countIcon", &ResultMaster::countIcon, "Icon beside that number.")
      .Field("chestSprite", &ResultMaster::chestSprite,
             "Icon (PNG id) when the level has no enemies.")
      .Field("enemySprite", &ResultMaster::enemySprite, "Icon (PNG id) otherwise.")
      .Field("claimButton", &ResultMaster::claimButton,
             "Claims the level reward; shown when it is due.")
      .Field("winPanel", &ResultMaster::winPanel, "Shown by the win.")
      .Field("lostPanel", &ResultMaster::lostPanel, "Shown by the loss.")
      .Field("lostTitle", &ResultMaster::lostTitle,
             "The loss panel's title: set to what ended the run.")
      .Field("hudRank", &ResultMaster::hudRank,
             "The HUD's rank meter: shown from the start of play until the win or the loss.")
      .Field("hitFlash", &ResultMaster::hitFlash, "Red screen faded in when the hero is hit.")
      .Field("hitSound", &ResultMaster::hitSound, "The blow that hits the hero.")
      .Field("bossHealthBar", &ResultMaster::bossHealthBar, "Health bar of boss levels.")
      .Field("bonusLevel", &ResultMaster::bonusLevel, "Chests to cut against a countdown.")
      .Field("bossLevel", &ResultMaster::bossLevel, "Won when the boss is dead.")
      .Field("timeLimit", &ResultMaster::timeLimit, "Length of the bonus countdown. [> 0] [s]")
      .Field("campaignPanel", &ResultMaster::campaignPanel,
             "Shown instead of the win panel when the last level is won.")
      .Field("campaignLevels", &ResultMaster::campaignLevels, "Shows the levels won.")
      .Field("campaignCoins", &ResultMaster::campaignCoins, "Shows the coins held.")
      .Field("campaignRanks", &ResultMaster::campaignRanks, "Shows the best ranks by letter.")
      .Field("winSound", &ResultMaster::winSound, "Played when the level is won.")
      .Field("lostSound", &ResultMaster::lostSound, "Played when the level is lost.")
      .Field("lastKillSeconds", &ResultMaster::lastKillSeconds,
             "The kill that wins the level (the last enemy, the last chest of a bonus level) "
             "plays in slow motion this long, real time, the camera framing it with the hero, "
             "before the win panel, its sting and its reward; nothing loses the level meanwhile. "
             "0 shows the panel at once. [>= 0] [s]")
      .Field("lastKillTimeScale", &ResultMaster::lastKillTimeScale,
             "The pace of the last kill's slow motion. [0..1]")
      .Method("Lost", &ResultMaster::Lost)
      .Method("ClaimReward", &ResultMaster::ClaimReward)
      .Method("NextLevel", &ResultMaster::NextLevel)
      .Method("RetryLevel", &ResultMaster::RetryLevel)
      .Register();
}

}  // namespace game
