#include "game/slicing/slice_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "game/economy/chest_behavior.h"
#include "game/enemies/boss_behavior.h"
#include "game/enemies/bullet_behavior.h"
#include "game/enemies/enemy_behavior.h"
#include "game/flow/result_master.h"
#include "game/player/player_input.h"
#include "game/rank/rank_master.h"
#include "game/rules/tags.h"
#include "game/slicing/cap_flash.h"
#include "game/slicing/cut_feedback.h"
#include "game/slicing/cut_sound.h"
#include "platform/core/log.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/cut_hulls.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/slicing/slice_objects.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"

namespace game {
namespace {

/// The shared material of the object's first renderer; `found` says whether it has one.
engine::MaterialPtr RendererMaterial(const engine::Object& go, bool& found) {
  for (const auto& c : go.Components()) {
    if (c->IsDestroying()) continue;
    if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
      found = true;
      return r->SharedMaterial();
    }
    if (auto* r = dynamic_cast<const engine::SkinnedMeshRenderer*>(c.get())) {
      found = true;
      return r->SharedMaterial();
    }
  }
  found = false;
  return nullptr;
}

/// Skinned parts on active objects at and below `root`, in hierarchy order.
std::vector<engine::Ref<engine::SkinnedMeshRenderer>> ActiveSkinnedParts(
    const engine::Object& root) {
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> parts;
  for (engine::SkinnedMeshRenderer* r : root.GetComponentsInChildren<engine::SkinnedMeshRenderer>())
    parts.emplace_back(r);
  return parts;
}

bool BossLevel() {
  const ResultMaster* result = ResultMaster::Instance();
  return result && result->bossLevel;
}

}  // namespace

void SliceController::BeginDash(DashPath path, double start, double duration) {
  dashPath_ = std::move(path);
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  splitThisDash_.BeginDash(clock.FrameCount());
  sweepFrom_.reset();
  if (cutPlane) sweepFrom_ = CurrentPlanePose();
  sweptSince_ = clock.GameTime();
  tickCarry_ = 0.0;
  pathTicksLeft_ = 0;
  if (CutFeedback* feedback = GetObject().GetComponent<CutFeedback>()) feedback->BeginDash();
  if (dashPath_) {
    // The first tick is the strike's own moment, as a frame's cut finds the hero where the frame
    // before left it: a dash of 0.2 s gives 12 ticks, at its start and every tick after.
    sweptSince_ = std::min(start, sweptSince_);
    tickCarry_ = kBossTick;
    pathTicksLeft_ = static_cast<int>(std::ceil(duration / kBossTick - 1e-6));
  }
}

SliceController::PlanePose SliceController::CurrentPlanePose() const {
  const engine::Transform& t = cutPlane->GetTransform();
  return {t.Position(), t.Rotation()};
}

int SliceController::Slice(engine::LayerMask layerMask) {
  return SliceUpTo(layerMask, engine::Running().Get<engine::Clock>().GameTime());
}

int SliceController::SliceUpTo(engine::LayerMask layerMask, double gameTime) {
  engine::Object* plane = cutPlane.Get();
  if (!plane) return 0;
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  // A call outside a dash is one instant cut: one tick.
  int dueTicks = 1;
  CutFeedback* feedback = GetObject().GetComponent<CutFeedback>();
  if (splitThisDash_.BeginCall(clock.FrameCount())) {
    sweepFrom_.reset();
    sweptSince_ = gameTime;
    dashPath_ = nullptr;
    if (feedback) feedback->BeginDash();
  } else {
    // The ticks of a dash fall on the game clock, one each kBossTick from the strike; the call
    // in the strike's own frame has no time behind it yet.
    tickCarry_ += std::max(0.0, gameTime - sweptSince_);
    dueTicks = static_cast<int>(std::floor(tickCarry_ / kBossTick + 1e-6));
    tickCarry_ = std::max(0.0, tickCarry_ - dueTicks * kBossTick);
    if (dashPath_) {
      dueTicks = std::min(dueTicks, pathTicksLeft_);
      pathTicksLeft_ -= dueTicks;
    }
  }
  const PlanePose now = CurrentPlanePose();
  const PlanePose from = sweepFrom_.value_or(now);
  const double sweptTime = std::max(0.0, gameTime - sweptSince_);
  sweepFrom_ = now;
  sweptSince_ = std::max(sweptSince_, gameTime);
  sweptUpTo_ = sweptSince_;
  // Local scale as half-extents: the box is twice the plane object's scale on each axis.
  std::vector<engine::Collider*> hits =
      engine::physics::OverlapBoxSweep(plane->GetTransform().LocalScale(), from.position,
                                       from.rotation, now.position, now.rotation, layerMask);

  int dealt = 0;
  for (engine::Collider* collider : hits) {
    // Dealing with one may have removed or split another (an enemy's parts, a bullet).
    engine::Object& hit = collider->GetObject();
    if (collider->IsDestroying() || hit.IsDestroying() || !hit.ActiveInHierarchy()) continue;
    if (splitThisDash_.Contains(hit)) continue;
    // The plane cuts the object where it passed it, not where it has got to by now.
    cutAt_ = PoseNearest(from, now, collider->WorldCentre());
    bossTicks_ = hit.tag == tags::kBoss ? TicksOn(*collider, from, now, sweptTime, dueTicks) : 1;
    const CutSoundKey sound = CutSoundOf(hit);
    const bool ok = SliceHit(hit);
    cutAt_.reset();
    if (!ok) continue;
    PlayCutSound(cutSounds, sound);
    if (feedback) feedback->OnCut(hit, sound.tag);
    ++dealt;
  }
  return dealt;
}

int SliceController::TicksOn(const engine::Collider& target, const PlanePose& from,
                             const PlanePose& to, double sweptTime, int ticks) const {
  // Without the dash's path a tick is only known to fall in the sweep that found the boss.
  if (!dashPath_ && (ticks <= 1 || sweptTime <= 0.0)) return std::min(ticks, 1);
  const glm::vec3 half = cutPlane->GetTransform().LocalScale();
  const engine::LayerMask layer = engine::LayerMask::Of(target.GetObject().layer);
  const double now = sweptUpTo_;
  int touching = 0;
  for (int i = 1; i <= ticks; ++i) {
    // Tick i came this long before now: the carry left over, then whole ticks.
    const double back = tickCarry_ + (ticks - i) * kBossTick;
    const float t =
        sweptTime > 0.0 ? static_cast<float>(std::clamp(1.0 - back / sweptTime, 0.0, 1.0)) : 1.0f;
    // Along the dash's own easing when it gave its path, else in a straight run.
    glm::vec3 at = glm::mix(from.position, to.position, t);
    // The plane keeps its offset from the hero, wherever this frame's tween has put the hero.
    if (dashPath_) at = dashPath_(now - back) + (to.position - GetTransform().Position());
    const std::vector<engine::Collider*> found =
        engine::physics::OverlapBox(at, half, glm::slerp(from.rotation, to.rotation, t), layer);
    touching += std::find(found.begin(), found.end(), &target) != found.end();
  }
  // Along the path, the ticks that found it; else the sweep touched it, if only between two.
  return dashPath_ ? touching : std::max(1, touching);
}

SliceController::PlanePose SliceController::PoseNearest(const PlanePose& from, const PlanePose& to,
                                                        const glm::vec3& point) {
  const glm::vec3 path = to.position - from.position;
  const float length2 = glm::dot(path, path);
  const float t = length2 > 1e-8f
                      ? glm::clamp(glm::dot(point - from.position, path) / length2, 0.0f, 1.0f)
                      : 1.0f;
  return {from.position + path * t, glm::slerp(from.rotation, to.rotation, t)};
}

bool SliceController::SliceHit(engine::Object& hit) {
  const std::string tag = hit.tag;

  if (tag == tags::kBullet) {
    engine::Transform* parent = hit.GetTransform().Parent();
    if (!parent) return false;
    engine::LogDebug("HitName: " + parent->GetObject().name);
    bullet = parent->GetObject().GetComponent<BulletBehavior>();
    bool ok = CreateHull(hit);
    if (BulletBehavior* b = bullet.Get()) b->ConfigureSlicedBullet();  // even if the split failed
    return ok;
  }
  if (tag == tags::kChest) {
    // A box taller than the chest (the chain hero's) touches it while the plane passes above
    // or below: the cut then goes through the body's middle. The chest bursts and pays only
    // when it is split, which happens once, so it pays once.
    bool ok = CreateHull(hit);
    if (!ok)
      if (const auto* collider = hit.GetComponent<engine::Collider>()) {
        cutThrough_ = collider->WorldCentre();
        ok = CreateHull(hit);
        cutThrough_.reset();
      }
    if (!ok) return false;
    if (engine::Transform* parent = hit.GetTransform().Parent())
      if (ChestBehavior* chest = parent->GetObject().GetComponent<ChestBehavior>())
        chest->GoldExplosion();
    return true;
  }
  if (tag == tags::kBoss) {
    BossBehavior* boss = hit.GetComponent<BossBehavior>();
    if (!boss || bossTicks_ <= 0) return false;
    for (int tick = 0; tick < bossTicks_; ++tick) {
      // Only the lethal cut, made once its health is gone, splits the boss.
      const bool lethal = boss->health <= 0;
      const size_t partsBefore = boss->bossParts.size();
      if (lethal) boss->SetBodyCutThrough(BakeAndSplit(ActiveSkinnedParts(hit), true) > 0);
      if (boss->deathParticles) boss->deathParticles->Play();
      boss->TakeDamage(BossBehavior::kDamagePerCut);
      engine::LogDebug("Enemy name: " + boss->ToString());
      if (!lethal) continue;
      // The death has just revealed the body's halves; the blast barely moves them, as they
      // hold its centre, so they get the push of every other cut body and fall apart.
      for (size_t i = partsBefore; i < boss->bossParts.size(); ++i)
        if (engine::Object* half = boss->bossParts[i].Get()) PushAlongHero(*half);
      break;
    }
    return true;
  }
  if (tag == tags::kEnemy) {
    enemy = ActiveSkinnedParts(hit);
    EnemyBehavior* e = hit.GetComponent<EnemyBehavior>();
    BakeAndSplit(enemy, false);
    for (const auto& part : enemy)
      if (part) GetWorld().Destroy(&part->GetObject());
    if (!e) return false;
    if (e->deathParticles) e->deathParticles->Play();
    e->KillBoy();
    engine::LogDebug("Enemy name: " + e->ToString());
    return true;
  }
  return CreateHull(hit);
}

int SliceController::BakeAndSplit(
    const std::vector<engine::Ref<engine::SkinnedMeshRenderer>>& parts, bool dropBakedMesh) {
  // Every pose is frozen before the first split, so no half is cut from a moved skeleton.
  for (const auto& part : parts)
    if (part && !splitThisDash_.Contains(part->GetObject())) Bake(*part);
  int split = 0;
  for (const auto& part : parts) {
    if (!part || splitThisDash_.Contains(part->GetObject())) continue;
    engine::Object& go = part->GetObject();
    split += CreateHull(go);
    if (!dropBakedMesh) continue;
    if (auto* r = go.GetComponent<engine::MeshRenderer>()) GetWorld().Destroy(r);
    if (auto* f = go.GetComponent<engine::MeshFilter>()) GetWorld().Destroy(f);
  }
  return split;
}

void SliceController::Bake(engine::SkinnedMeshRenderer& renderer) {
  auto mesh = std::make_shared<engine::Mesh>();
  engine::Object& go = renderer.GetObject();
  renderer.BakeMesh(*mesh);
  // The bake is in the part's local space, its own scale included; that scale is reset to 1
  // below, so it goes into the mesh and the part keeps the size it shows.
  const glm::vec3 scale = go.GetTransform().LocalScale();
  if (scale != glm::vec3(1.0f)) {
    for (glm::vec3& p : mesh->positions) p *= scale;
    if (scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f)
      for (glm::vec3& n : mesh->normals) n = glm::normalize(n / scale);
  }
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  auto* meshRenderer = go.AddComponent<engine::MeshRenderer>();
  auto* filter = go.AddComponent<engine::MeshFilter>();
  filter->mesh = mesh;
  // One material per sub-mesh, as the skin drew them: the halves keep every one.
  meshRenderer->materials = renderer.materials;
  go.GetTransform().SetLocalScale(glm::vec3(1.0f));
}

std::optional<engine::slicing::SplitResult> SliceController::SliceObject(
    engine::Object& obj, const engine::MaterialPtr& crossSectionMaterial) {
  engine::Object* plane = cutPlane.Get();
  if (!plane) return std::nullopt;
  const PlanePose pose = cutAt_.value_or(CurrentPlanePose());
  // A piece of an earlier cut is cut at right angles to the ordinary cut.
  const glm::vec3 normal = pose.rotation * (obj.tag == tags::kHull ? glm::vec3(0.0f, 1.0f, 0.0f)
                                                                   : glm::vec3(0.0f, 0.0f, 1.0f));
  if (!obj.GetComponent<engine::MeshFilter>()) return std::nullopt;
  (void)crossSectionMaterial;  // the halves take the cut face when they are built
  // Moved along its normal only: the cut keeps the plane's slant.
  const glm::vec3 point =
      cutThrough_ ? pose.position + normal * glm::dot(*cutThrough_ - pose.position, normal)
                  : pose.position;
  cutNormal_ = normal;
  return engine::slicing::SplitObject(obj, point, normal);
}

bool SliceController::CreateHull(engine::Object& go) {
  // The cut face shows the object's own look; the cut material is for objects without one.
  bool hasRenderer = false;
  engine::MaterialPtr material = RendererMaterial(go, hasRenderer);
  if (!hasRenderer) material = slicedMaterial;

  if (splitThisDash_.Contains(go)) return false;
  // A half still glowing from its own cut is cut with its cut material, not the glow's copy.
  if (CapFlash* flash = go.GetComponent<CapFlash>()) flash->Finish();
  std::optional<engine::slicing::SplitResult> split = SliceObject(go, material);
  if (!split) return false;
  splitThisDash_.Add(go);
  engine::Object& lower = engine::slicing::CreateLowerHull(*split, go, material);
  engine::Object& upper = engine::slicing::CreateUpperHull(*split, go, material);
  splitThisDash_.Add(lower);
  splitThisDash_.Add(upper);
  engine::physics::InheritCutHulls(split->sourceMesh, split->localNormal, split->localOffset,
                                   split->lower, split->upper);

  if (RankMaster* rank = RankMaster::Instance()) rank->RankPowerUp(go.tag);

  AddHullComponents(lower);
  AddHullComponents(upper);
  if (!BossLevel() && hullSeparation > 0.0f) {
    const glm::vec3 part = 0.5f * hullSeparation * glm::normalize(cutNormal_);
    if (auto* body = upper.GetComponent<engine::Rigidbody>())
      body->AddForce(part, engine::ForceMode::VelocityChange);
    if (auto* body = lower.GetComponent<engine::Rigidbody>())
      body->AddForce(-part, engine::ForceMode::VelocityChange);
  }
  if (const CutFeedback* feedback = GetObject().GetComponent<CutFeedback>()) {
    feedback->FlashCap(lower);
    feedback->FlashCap(upper);
  }
  if (BossLevel()) {
    lower.SetActive(false);
    upper.SetActive(false);
  } else {
    // The object goes at the frame's end; the frame's later physics steps must already see
    // only its halves, or at a low frame rate the whole object is shoved along with them.
    for (engine::Collider* collider : go.GetComponentsInChildren<engine::Collider>())
      collider->SetEnabled(false);
    GetWorld().Destroy(&go);
  }
  return true;
}

void SliceController::AddHullComponents(engine::Object& go) {
  const bool bossLevel = BossLevel();
  go.layer = bossLevel ? kBossHullLayer : kHullLayer;
  go.tag = tags::kHull;
  auto* body = go.AddComponent<engine::Rigidbody>();
  body->interpolation = engine::RigidbodyInterpolation::Interpolate;
  body->sleepThreshold = kHullSleepThreshold;
  auto* collider = go.AddComponent<engine::MeshCollider>();
  collider->convex = true;
  if (auto* filter = go.GetComponent<engine::MeshFilter>()) collider->sharedMesh = filter->mesh;

  if (bossLevel) {
    body->SetKinematic(true);
    // The boss reveals them when it dies.
    if (BossBehavior* boss = BossBehavior::Instance()) boss->bossParts.emplace_back(&go);
    return;
  }

  // The wait runs on the real clock so slow motion does not keep debris around; the shrink
  // itself runs on game time. Both end quietly when the half is gone first (cut again).
  engine::Ref<engine::Object> half(&go);
  const engine::TweenHandle wait = engine::Running().Get<engine::TweenService>().DelayedCall(
      kHullLifetime,
      [half] {
        if (engine::Object* o = half.Get()) StartShrink(*o);
      },
      engine::TimeKind::Real, &go);
  liveHalves_.push_back({half, wait});
  CapLiveHalves();

  PushAlongHero(go);
}

void SliceController::StartShrink(engine::Object& half) {
  engine::Ref<engine::Object> ref(&half);
  engine::TweenOptions shrink;
  shrink.onComplete = [ref] {
    if (engine::Object* done = ref.Get()) done->GetWorld().Destroy(done);
  };
  engine::Running().Get<engine::TweenService>().Scale(
      half.GetTransform(), glm::vec3(0.0f), kHullShrinkTime, engine::TimeKind::Game, shrink);
}

void SliceController::CapLiveHalves() {
  auto& tweens = engine::Running().Get<engine::TweenService>();
  // Gone (cut again) or shrinking already: no longer whole.
  std::erase_if(liveHalves_,
                [&](const LiveHalf& h) { return !h.half.Get() || !tweens.IsActive(h.wait); });
  while (static_cast<int>(liveHalves_.size()) > std::max(maxLiveHalves, 0)) {
    LiveHalf oldest = liveHalves_.front();
    liveHalves_.pop_front();
    tweens.Kill(oldest.wait);
    if (engine::Object* o = oldest.half.Get()) StartShrink(*o);
  }
}

void SliceController::PushAlongHero(engine::Object& half) {
  auto* body = half.GetComponent<engine::Rigidbody>();
  if (!body || body->isKinematic) return;
  if (PlayerInput* hero = PlayerInput::Instance())
    body->AddForce(kHullImpulse * hero->GetTransform().Forward(), engine::ForceMode::Impulse);
}

}  // namespace game
