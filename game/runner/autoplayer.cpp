#include "game/runner/autoplayer.h"

#include <cmath>
#include <limits>

#include "game/enemies/enemy_behavior.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/dash_route.h"
#include "game/player/player_input.h"
#include "game/rules/tags.h"
#include "game/runner/autoplay_boss.h"
#include "game/runner/autoplay_chain.h"
#include "game/runner/autoplay_threats.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/run/report.h"
#include "platform/ui/joystick.h"

namespace game {
namespace {

constexpr float kSettled = 0.02f;  // stick reading this close to the aim counts as there
constexpr int kMaxHeldFrames = 240;

glm::vec3 PositionOf(const engine::Object& o) { return o.GetTransform().Position(); }

/// How far a dash with stick vector `aim` would take the hero before the ground stops it. [wu]
float Reach(const PlayerInput& player, glm::vec2 aim) {
  const glm::vec3 from = PositionOf(player.GetObject());
  const glm::vec3 to = from + glm::vec3(0.0f, aim.y, aim.x) * player.lineLength;
  return glm::distance(from, DashStop(player.GetObject(), from, to,
                                      SolidLayers(player.groundLayer, player.sliceLayer)));
}

}  // namespace

void Autoplayer::Install() {
  engine::World& world = engine::Running().Get<engine::World>();
  if (world.FindFirstExact<Autoplayer>()) return;
  engine::Object& o = world.CreateObject("Autoplayer");
  o.AddComponent<Autoplayer>();
  o.AddComponent<ChainAutoplayer>();  // chain-of-cuts levels
  world.DontDestroyOnLoad(o);
}

bool Autoplayer::ChooseAim(glm::vec2& aim) const {
  PlayerInput* player = PlayerInput::Instance();
  if (!player) return false;
  const glm::vec3 hero = PositionOf(player->GetObject());
  switch (PlanBossSwipe(*player, aim)) {
    case BossPlan::Aim:
      return true;
    case BossPlan::Wait:
      return false;
    case BossPlan::NoBoss:
      break;
  }

  // Living enemies first (before the start they are switched off but already listed), then
  // chests, the boss and props, so levels with no enemies still get played.
  std::vector<const engine::Object*> targets;
  if (ResultMaster* result = ResultMaster::Instance(); result && !result->enemies.empty()) {
    for (auto& e : result->enemies)
      if (EnemyBehavior* enemy = e.Get()) targets.push_back(&enemy->GetObject());
  } else if (GameSettings* settings = GameSettings::Instance();
             settings && !settings->gameStarted) {
    for (auto& e : settings->enemies)
      if (EnemyBehavior* enemy = e.Get()) targets.push_back(&enemy->GetObject());
  }
  if (targets.empty()) {
    for (std::string_view tag : {tags::kBoss, tags::kChest, tags::kSliceable}) {
      for (engine::Object* o : GetWorld().FindObjectsWithTag(tag))
        if (o->ActiveInHierarchy()) targets.push_back(o);
      if (!targets.empty()) break;
    }
  }
  const engine::Object* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const engine::Object* t : targets) {
    glm::vec3 p = PositionOf(*t);
    float d = glm::length(glm::vec2(p.z - hero.z, p.y - hero.y));
    if (d < bestDistance) bestDistance = d, best = t;
  }
  const std::optional<glm::vec3> threat = ThreatAimPoint(hero, player->lineLength);
  if (!best && !threat) return false;

  // Aim at the body's middle rather than its feet.
  glm::vec3 p = threat ? *threat : PositionOf(*best) + glm::vec3(0.0f, 0.8f, 0.0f);
  glm::vec2 offset(p.z - hero.z, p.y - hero.y);
  float length = glm::length(offset);
  if (length < 1e-3f) offset = {1.0f, 0.0f}, length = 1.0f;
  float reach = std::min(1.0f, (length + overshoot) / std::max(player->lineLength, 1e-3f));
  aim = offset / length * reach;
  if (threat) return true;

  // A dash stops at the ground it would run into: a target below is reached by running off the
  // platform at full stretch first and falling, and one beyond a wall by jumping.
  const float side = offset.x < 0.0f ? -1.0f : 1.0f;
  for (glm::vec2 option : {aim, glm::vec2(side, 0.0f), glm::vec2(side, 1.0f) * 0.7f}) {
    if (Reach(*player, option) >= 0.5f * glm::length(option) * player->lineLength) {
      aim = option;
      return true;
    }
  }
  return true;
}

void Autoplayer::Update() {
  engine::Input& input = engine::Running().Get<engine::Input>();
  PlayerInput* player = PlayerInput::Instance();
  ResultMaster* result = ResultMaster::Instance();
  engine::ui::Joystick* stick = engine::ui::Joystick::Current();

  switch (phase_) {
    case Phase::Idle: {
      if (!player || !stick || (result && result->endOfGame)) return;
      if (!player->canDraw || player->inputReleased || player->canCut) return;
      if (!ChooseAim(aim_)) return;
      press_ = pressPoint * glm::vec2(engine::screen::Width(), engine::screen::Height());
      pointer_ = press_;
      input.PointerDown(pointer_);
      heldFrames_ = settledFrames_ = 0;
      phase_ = Phase::Pressed;
      return;
    }
    case Phase::Pressed:
      // The stick has been placed under the finger; push it toward the aim.
      pointer_ = press_ + aim_ * reachPixels;
      input.PointerMove(pointer_);
      phase_ = Phase::Aiming;
      return;
    case Phase::Aiming: {
      ++heldFrames_;
      glm::vec2 reading = stick ? stick->InputVector() : aim_;
      glm::vec2 error = aim_ - reading;
      if (glm::length(error) < kSettled) {
        ++settledFrames_;
      } else {
        settledFrames_ = 0;
        pointer_ += error * reachPixels;
        input.PointerMove(pointer_);
      }
      if ((settledFrames_ >= 2 && heldFrames_ >= 3) || heldFrames_ > kMaxHeldFrames) {
        input.PointerUp(pointer_);
        engine::report::Record("swipe");  // counted in the level table of docs/levels.md
        phase_ = Phase::Released;
        sawBusy_ = false;
        releasedFrames_ = 0;
      }
      return;
    }
    case Phase::Released:
      // The release is seen a frame later; then wait for the dash and the cool-down to end.
      ++releasedFrames_;
      if (!player) {
        phase_ = Phase::Idle;
      } else if (!sawBusy_) {
        sawBusy_ = !player->canDraw || player->inputReleased;
        if (!sawBusy_ && releasedFrames_ > 30) phase_ = Phase::Idle;  // the release went nowhere
      } else if (player->canDraw && !player->inputReleased && !player->canCut) {
        phase_ = Phase::Idle;
      }
      return;
  }
}

}  // namespace game
