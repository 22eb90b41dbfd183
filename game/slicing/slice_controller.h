#pragma once
// Splits scene objects along the cut plane. Slice() deals, by tag, with every collider that the
// box around the plane touched on its way since the call before in the same dash (a swept
// test: at any frame rate the plane cuts all it passes); CreateHull splits one object and
// turns its halves into debris (or, on boss levels, hidden parts handed to the boss).

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "game/slicing/dash_splits.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_map.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/core/material.h"
#include "platform/time/tween.h"

namespace engine {
class Object;
class SkinnedMeshRenderer;
}  // namespace engine

namespace engine::slicing {
struct SplitResult;
}  // namespace engine::slicing

namespace game {

class BulletBehavior;

class SliceController : public engine::Component {
 public:
  static constexpr int kHullLayer = 9;
  static constexpr int kBossHullLayer = 13;
  /// Real-time wait before a half shrinks away, then the shrink in game time. [s]
  static constexpr float kHullLifetime = 10.0f;
  static constexpr float kHullShrinkTime = 2.0f;
  /// The boss's health is set for a box checked this often: a dash takes a cut for each such
  /// tick of game time, from its strike on, at which the box lies on the boss, so no frame rate
  /// makes it tougher or weaker. [s]
  static constexpr double kBossTick = 1.0 / 60.0;
  /// Push of a fresh half along the hero's facing. [kg wu/s]
  static constexpr float kHullImpulse = 5.0f;
  /// Halves only have to settle: they sleep as soon as they are nearly still. [wu/s]
  static constexpr float kHullSleepThreshold = 0.8f;

  engine::MaterialPtr slicedMaterial;    // cut face of an object without a renderer
  engine::Ref<engine::Object> cutPlane;  // point, normal (forward) and search box
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> enemy;  // parts of the last enemy cut
  engine::Ref<BulletBehavior> bullet;                           // the last bullet cut
  engine::audio::SoundMap cutSounds;  // by the cut object's material, else its tag
  /// Halves whole at once at most; a cut past it starts the oldest's shrink at once. [count]
  int maxLiveHalves = 100;
  /// How fast a fresh pair of halves parts along the cut's normal, the upper half up and the
  /// lower one down by half of it each, so the cut faces show. [>= 0] [wu/s]
  float hullSeparation = 0.0f;

  /// Where the hero is at a game time of its dash.
  using DashPath = std::function<glm::vec3(double gameTime)>;
  /// A dash starts: its first Slice sweeps the box from the plane's pose now. With its path
  /// (from `start`, for `duration` seconds of game time), the boss ticks fall at the path's
  /// start and every tick after while it lasts, each checking the box where the path has it.
  void BeginDash(DashPath path = {}, double start = 0.0, double duration = 0.0);
  /// Deals with every collider of `layerMask` that the box around the cut plane touched since
  /// the last call of this dash (or the dash's start), in the engine's order; without a dash
  /// under way, with what the box touches now. Returns how many were dealt with: the
  /// controller pays for each.
  int Slice(engine::LayerMask layerMask);
  /// Slice with the plane where the dash has it at `gameTime` (a physics step's end, which
  /// may lag the frame's clock).
  int SliceUpTo(engine::LayerMask layerMask, double gameTime);
  /// What Slice does with the collider it found.
  bool SliceHit(engine::Object& hit);
  std::optional<engine::slicing::SplitResult> SliceObject(
      engine::Object& obj, const engine::MaterialPtr& crossSectionMaterial);

 private:
  bool CreateHull(engine::Object& go);
  void AddHullComponents(engine::Object& go);
  /// Starts the half's shrink; it is destroyed at the end.
  static void StartShrink(engine::Object& half);
  /// Starts the shrink of the oldest whole halves past maxLiveHalves.
  void CapLiveHalves();
  /// A fresh half's push along the hero's facing.
  static void PushAlongHero(engine::Object& half);
  /// Bakes every part first, then splits them one by one; with `dropBakedMesh` the static
  /// renderer and mesh holder the bake added are removed again after the split (the boss keeps
  /// its skinned parts in place on boss levels). Returns how many parts were split.
  int BakeAndSplit(const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& parts,
                   bool dropBakedMesh);
  /// Freezes the current pose of an animated mesh into a static mesh on the same object.
  static void Bake(engine::SkinnedMeshRenderer& renderer);

  struct PlanePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  PlanePose CurrentPlanePose() const;
  /// The pose between `from` and `to` (moved in a line) where the plane passes nearest `point`.
  static PlanePose PoseNearest(const PlanePose& from, const PlanePose& to, const glm::vec3& point);
  /// How many of the `ticks` boss ticks due in a step of `sweptTime` moving from `from` to `to`
  /// the box touched `target` (at least one when any is due: the sweep found it).
  int TicksOn(const engine::Collider& target, const PlanePose& from, const PlanePose& to,
              double sweptTime, int ticks) const;

  DashSplits splitThisDash_;               // a given object is split at most once per dash
  std::optional<PlanePose> sweepFrom_;     // where the box was at the last call of this dash
  std::optional<PlanePose> cutAt_;         // where the plane passed the object being dealt with
  std::optional<glm::vec3> cutThrough_;    // a point the plane is moved to pass through
  glm::vec3 cutNormal_{0.0f, 1.0f, 0.0f};  // world normal of the latest split's plane
  double sweptSince_ = 0.0;                // game time of the last call of this dash
  int bossTicks_ = 1;                      // cuts the boss being dealt with takes in this call
  double tickCarry_ = 0.0;                 // game time of this dash since its last boss tick
  double sweptUpTo_ = 0.0;                 // the game time the current call sweeps up to
  DashPath dashPath_;                      // the hero's path in this dash, when it gave one
  int pathTicksLeft_ = 0;                  // boss ticks the path's dash has still to give
  struct LiveHalf {
    engine::Ref<engine::Object> half;
    engine::TweenHandle wait;  // the wait before its shrink
  };
  std::deque<LiveHalf> liveHalves_;  // whole halves, oldest first
};

}  // namespace game
