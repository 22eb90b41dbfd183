/*
 * Registers RankMaster's tuning values and scene references. The running state, such as rankPoints
 * and currentRank, is not registered, nor are the letters and praise texts, which the constructor
 * sets.
 */
#include "game/game_types.h"
#include "game/rank/rank_master.h"
#include "platform/audio/sound_codec.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterRankTypes() {
  // The 300 points in the two colour texts repeat kPremiumPoints in rank_master.cpp, and the "A"
  // in the texts of sparks and nova stands for the rank 4 test in RankPowerUp; change them
  // together. RankPowerDown can be called by name at any time, since it recomputes the rank from
  // the current points and returns early when nothing changed.
  engine::TypeBuilder<RankMaster>("RankMaster",
                                  "The style gauge: cuts add points by tag, points drain with the "
                                  "rank, and the rank shows as a letter "
                                  "\"D\" to \"S\" with a praise text and a fill bar; entering "
                                  "\"A\" by a cut gives 1 s of slow motion.")
      .Field("smoothing", &RankMaster::smoothing,
             "Largest change of the smoothed points per physics step. [> 0]")
      .Field("scaleDuration", &RankMaster::scaleDuration,
             "Duration of the labels' scale tweens. [>= 0] [s]")
      .Field("shortText", &RankMaster::shortText, "The rank letter label.")
      .Field("longText", &RankMaster::longText, "The praise text label.")
      .Field("simpleColor", &RankMaster::simpleColor, "Bar and praise colour below 300 points.")
      .Field("premiumColor", &RankMaster::premiumColor, "Bar and praise colour from 300 points up.")
      .Field("rankFilledColor", &RankMaster::rankFilledColor, "The fill bar (a Filled image).")
      .Field("sparks", &RankMaster::sparks, "Played with nova on entering rank \"A\".")
      .Field("nova", &RankMaster::nova,
             "Switched off on the first frame, on when rank \"A\" is entered.")
      .Field("rankUpSound", &RankMaster::rankUpSound, "Played when the letter goes up.")
      .Method("RankPowerDown", &RankMaster::RankPowerDown)
      .Register();
}

}  // namespace game
