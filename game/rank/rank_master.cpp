/*
 * Keeps a style score that cuts raise and time lowers, and turns it into a rank from 0 to 5 with
 * its labels, bar, colour and effects. RankPowerUp adds a cut's points to targetRankPoints, while
 * FixedUpdate moves the smoothed rankPoints after it, lets RankPowerDown recompute the rank and
 * then drains the target. Both paths compare currentRank with lastRank, so that labels and effects
 * restart on a change and not on each step. currentRank has to be set before the labels are shown,
 * since they read it.
 */
#include "game/rank/rank_master.h"

#include <algorithm>
#include <cmath>

#include "game/flow/result_master.h"
#include "game/rank/simple_math.h"
#include "game/rules/game_rules.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/device/services.h"
#include "platform/render/screen.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"

namespace game {

namespace {

// The label grows about its centre, so the nearer screen edge sets the limit and the room is twice
// that distance. On a screen 1080 px wide with the label at x = 540, room is 2 * (540 - 8) = 1064;
// a text 800 px wide may then grow to 1.33, and one of 1200 px stays at 1. A width of 0 returns
// early to avoid the division.
float PopScale(engine::ui::Text& label) {
  // The pop doubles the praise about its centre, but a long one ("Sophisticated Slice") would
  // then run off a phone's narrow screen: it grows only as far as the screen's edges allow.
  constexpr float kEdge = 8.0f;  // [px]
  const float atOne = label.PreferredWidth() * label.Rect()->LossyScale2D().x;
  const float x = label.GetTransform().Position().x;
  const float room = 2.0f * (std::min(x, static_cast<float>(engine::screen::Width()) - x) - kEdge);
  if (atOne <= 0.0f) return 2.0f;
  return std::clamp(room / atOne, 1.0f, 2.0f);
}

// One real second at this scale is 0.1 s of game time.
constexpr float kSlowMotionScale = 0.1f;
constexpr float kSlowMotionRealSeconds = 1.0f;
// Rank 4 loses 20 points a second and crosses its 100-point band in 5 s, while rank 1 loses 5 a
// second. At rank 0 the drain is nil.
constexpr float kDrainPerRankPerSecond = 5.0f;
constexpr float kPremiumPoints = 300.0f;  // the colour turns premium from rank "A" up

void SetObjectActive(engine::Component* component, bool on) {
  if (component) component->GetObject().SetActive(on);
}
}  // namespace

// The same limits appear in RankPowerDown, in kPremiumPoints and in the 100-point steps of Update,
// so a changed band has to be changed in all of them.
int RankMaster::RankForPoints(float points) {
  if (points >= 400.0f) return 5;
  if (points >= 300.0f) return 4;
  if (points >= 200.0f) return 3;
  if (points >= 100.0f) return 2;
  if (points >= 10.0f) return 1;
  return 0;
}

RankMaster::RankMaster()
    : ranks{"",
            "Delicious Slice",
            "Chaotic Slice",
            "Beautiful Slice",
            "Awesome Slice",
            "Sophisticated Slice"},
      rankIndices{"", "D", "C", "B", "A", "S"} {}

void RankMaster::Start() { SetObjectActive(nova.Get(), false); }

void RankMaster::FixedUpdate() {
  float gap = targetRankPoints - rankPoints;
  // Snapping within one step stops the value from swinging around its target: with smoothing 1 and
  // a target of 60, 58.5 goes to 59.5 and then to exactly 60.
  rankPoints = std::abs(gap) <= smoothing ? targetRankPoints
                                          : rankPoints + (gap > 0 ? smoothing : -smoothing);

  ResultMaster* result = ResultMaster::Instance();
  if (!result) return;
  // Once endOfGame is set, neither the drain nor the downward check runs, so time no longer lowers
  // the rank.
  if (targetRankPoints > 0.0f && !result->endOfGame) {
    RankPowerDown();
    float step = engine::Running().Get<engine::Clock>().FixedDeltaTime();
    targetRankPoints -=
        std::max(0.0f, step * kDrainPerRankPerSecond * static_cast<float>(currentRank));
  }
}

void RankMaster::Update() {
  // Bounds in integers first, as the fill within the rank is (points - 100 (rank - 1)) / 100.
  if (engine::ui::Image* bar = rankFilledColor.Get())
    bar->fillAmount =
        SimpleMath::NormalizeFloat(targetRankPoints, static_cast<float>(100 * currentRank - 100),
                                   static_cast<float>(100 * currentRank));
}

void RankMaster::RankPowerUp(const std::string& tag) {
  targetRankPoints += Rules().PointsFor(tag);

  if (rankLabelFlag) {
    if (targetRankPoints < 10.0f) {
      RankFlag(false, "D", true);
      currentRank = 0;
      return;
    }
    rankLabelFlag = false;
  }

  // Band 0 leaves the rank alone here; lowering it is left to the branch above and to
  // RankPowerDown.
  if (int band = RankForPoints(targetRankPoints); band > 0) currentRank = band;
  if (longTextFlag && currentRank == lastRank) return;

  RankFlag(true, rankIndices[currentRank], true);
  ShowLongText();
  if (currentRank > lastRank) engine::audio::Audio().PlayInterface(rankUpSound);

  // Reached only when the rank has just changed or nothing has been shown yet, so further cuts
  // within rank 4 do not restart the slow motion.
  if (currentRank == 4) {
    if (engine::ParticleSystem* effect = nova.Get()) {
      effect->GetObject().SetActive(true);
      effect->Play();
    }
    if (engine::ParticleSystem* effect = sparks.Get()) effect->Play();
    engine::Running().Get<engine::Clock>().SetTimeScale(kSlowMotionScale);
    engine::device::HapticsService(Context()).Pulse(engine::HapticKind::Success, {});
    // Real time, so the slow motion does not stretch its own end. No owner: the moment ends
    // whatever happens to the meter meanwhile.
    engine::Running().Get<engine::TweenService>().DelayedCall(
        kSlowMotionRealSeconds, [] { engine::Running().Get<engine::Clock>().SetTimeScale(1.0f); },
        engine::TimeKind::Real);
    engine::LogDebug("Rank burst: " + rankIndices[currentRank]);
  }

  ApplyColourRule();
  lastRank = currentRank;
}

void RankMaster::RankPowerDown() {
  float points = targetRankPoints;
  if (points >= 300.0f && points < 400.0f)
    currentRank = 4;
  else if (points >= 200.0f && points < 300.0f)
    currentRank = 3;
  else if (points >= 100.0f && points < 200.0f)
    currentRank = 2;
  else if (points >= 10.0f && points < 100.0f)
    currentRank = 1;
  else if (rankPoints < 10.0f)
    currentRank = 0;
  // 400 and more has no rule of its own here: the rank is left as it was.

  if (currentRank == lastRank) return;
  // Falling from rank 5 to 4 leaves both effects running; they stop from rank 3 down.
  if (currentRank <= 3) {
    if (engine::ParticleSystem* effect = nova.Get()) effect->Stop();
    if (engine::ParticleSystem* effect = sparks.Get()) effect->Stop();
  }
  RankFlag(true, rankIndices[currentRank], true);
  ShowLongText();
  ApplyColourRule();
  lastRank = currentRank;
}

void RankMaster::RankFlag(bool flag, const std::string& letter, bool fade) {
  engine::ui::Text* label = shortText.Get();
  if (flag) {
    if (label) {
      label->GetObject().SetActive(true);
      label->SetText(letter);
      label->GetTransform().SetLocalScale(glm::vec3(2.0f));
      engine::ui::ScaleText(*label, glm::vec3(1.0f), scaleDuration, engine::TimeKind::Game);
      // The fade-in lasts half a second per rank, so 2 s at rank 4.
      if (fade)
        engine::ui::FadeText(*label, 1.0f, static_cast<float>(currentRank) * 0.5f,
                             engine::TimeKind::Game);
    }
    rankLabelFlag = true;
    return;
  }
  if (label) {
    engine::ui::ScaleText(*label, glm::vec3(2.0f), scaleDuration, engine::TimeKind::Game);
    if (fade) {
      // The fade may outlive the label, so the callback holds a Ref and tests it before use.
      engine::Ref<engine::ui::Text> ref(label);
      engine::TweenOptions options;
      options.onComplete = [ref] {
        if (engine::ui::Text* t = ref.Get()) t->GetObject().SetActive(false);
      };
      engine::ui::FadeText(*label, 0.0f, 0.5f, engine::TimeKind::Game, std::move(options));
    } else {
      label->GetObject().SetActive(false);
    }
  }
  rankLabelFlag = false;
}

void RankMaster::ShowLongText() {
  longTextFlag = true;
  engine::ui::Text* label = longText.Get();
  if (!label) return;
  label->GetObject().SetActive(true);
  label->SetText(ranks[currentRank]);
  // PopScale measures with the label's current scale included, so the text must be set and a scale
  // left by an earlier pop reset to 1 first.
  label->GetTransform().SetLocalScale(glm::vec3(1.0f));
  label->GetTransform().SetLocalScale(glm::vec3(PopScale(*label)));
  engine::ui::ScaleText(*label, glm::vec3(1.0f), scaleDuration, engine::TimeKind::Game);
  engine::ui::FadeText(*label, 1.0f, 0.5f, engine::TimeKind::Game);
}

void RankMaster::ApplyColourRule() {
  const glm::vec4& colour = targetRankPoints >= kPremiumPoints ? premiumColor : simpleColor;
  if (engine::ui::Image* bar = rankFilledColor.Get()) bar->color = colour;
  // The praise text's opacity belongs to its fade tweens; the rule sets its hue.
  if (engine::ui::Text* label = longText.Get())
    label->color = glm::vec4(glm::vec3(colour), label->color.a);
}

}  // namespace game
