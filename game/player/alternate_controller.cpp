/*
 * Turns each swipe into a checkpoint and, once the last lunge is spent, sends the hero along them.
 * Update runs the aiming while lunges remain, then the ground probe, the hit effects and the
 * slicing; a release in LineRendering tweens this object, and PlaceCheckpoint runs when that tween
 * completes. ChainOfCuts then runs as a routine beside Update, sharing hopping_ with it and hop_
 * with the leap's completion callback. The order rests on timing: the 4 s wind-up outlasts the 0.2
 * s swipe move, so the last checkpoint exists before the loop counts them.
 */
#include "game/player/alternate_controller.h"

#include <charconv>
#include <string>

#include "game/flow/result_master.h"
#include "game/rules/animator_parameters.h"
#include "game/rules/tags.h"
#include "game/slicing/slice_controller.h"
#include "game/ui/interface_press.h"
#include "game/ui/pause_menu.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/trail_renderer.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"

namespace game {
namespace {

constexpr float kSwipeMoveTime = 0.2f;  // game seconds from a release to its checkpoint
constexpr float kBeatTimeScale = 0.1f;
/// Game seconds after the chain before a level that is not won counts as lost.
constexpr float kVerdictDelay = 1.0f;

// Shortest decimal text that reads back as the same float, whatever the locale; "?" if the
// conversion fails.
std::string Decimal(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Down and not lifted this frame: a tap's single frame is no hold, so a release keeps the aim
// point of the last held frame.
bool Held(const engine::Input& input) { return input.GetButton(0) && !input.GetButtonUp(0); }

void SetActive(engine::Component* c, bool on) {
  if (c) c->GetObject().SetActive(on);
}

}  // namespace

// Without a character the three hero handles stay empty, and their later uses test for that.
// startX is taken once, so every swipe stays in the same plane of constant x.
void AlternateController::Start() {
  mainCam = engine::Camera::Main();
  if (engine::Object* hero = character.Get()) {
    anim = hero->GetComponent<engine::anim::Animator>();
    rb = hero->GetComponent<engine::Rigidbody>();
    slicer_ = hero->GetComponent<SliceController>();
  }
  if (line) line->SetEnabled(false);
  startX = GetTransform().Position().x;
}

void AlternateController::Update() {
  if (swordLungeCount >= 1) LineRendering();

  isGrounded = GroundDetection();
  if (anim) anim->SetBool(params::kIsGrounded, isGrounded);
  engine::Object* hero = character.Get();
  // Pitch and roll ease to zero while the current yaw is kept, which stands the hero upright again
  // after a leap has tilted it toward the aim point.
  if (isGrounded && hero) {
    const float yaw = hero->GetTransform().EulerAngles().y;
    engine::Running().Get<engine::TweenService>().Rotate(
        hero->GetTransform(), glm::vec3(0.0f, yaw, 0.0f), 0.2f, engine::TimeKind::Game);
  }

  if (hero) {
    const glm::vec3 at = hero->GetTransform().Position();
    // The probe repeats each frame, so a sliceable collider that stays in reach for three frames
    // of a live cut spawns three effects.
    for (engine::Collider* c : engine::physics::OverlapSphere(at, kHitRadius, sliceLayer)) {
      if (c->GetObject().tag != tags::kSliceable || !canCut || !hitPrefab) continue;
      GetWorld().Instantiate(*hitPrefab, c->GetTransform().Position(),
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }

  // The chain's blade cuts what it reaches, one collider a frame as in a dash.
  if (hopping_ && canCut)
    if (SliceController* slicer = slicer_.Get()) slicer->Slice(sliceLayer);
}

void AlternateController::LineRendering() {
  const engine::Input& input = engine::Running().Get<engine::Input>();
  engine::Transform& self = GetTransform();

  // A press on a button (the start panel's sound switches) or on the open pause panel is the
  // interface's, through its release.
  if (input.GetButtonDown(0))
    pressOnControl_ = GamePaused() || OnInterfaceControl(input.PointerPosition());
  // The flag is cleared on the release frame, but the return still skips the rest, so a press that
  // began on the interface neither moves the anchor nor spends a lunge.
  if (pressOnControl_) {
    if (!Held(input)) pressOnControl_ = false;
    return;
  }

  if (input.GetButtonDown(0) && line) {
    line->SetEnabled(true);
    line->SetPosition(0, self.Position());
    line->SetPosition(1, self.Position());
  }

  if (Held(input)) {
    if (line) {
      line->SetPosition(0, self.Position());
      line->SetPosition(1, GetMouseCameraPoint(lineDepth));
    }
    // The aim point is taken at the anchor's own distance from the camera, whereas the drawn line
    // ends at lineDepth. The two points therefore differ, and only this one steers the swipe.
    float depth = 0.0f;
    if (engine::Camera* camera = mainCam.Get())
      depth = glm::distance(self.Position(), camera->GetTransform().Position());
    mouseCameraPoint = GetMouseCameraPoint(depth);
  }

  if (input.GetButtonUp(0)) {
    if (line) line->SetEnabled(false);
    // The move below runs on game time; a scale of 1 makes its 0.2 s real seconds too.
    engine::Running().Get<engine::Clock>().SetTimeScale(1.0f);

    engine::TweenOptions options;
    // PlaceCheckpoint reads this object's position, so it has to wait until the move has arrived.
    options.onComplete = [this] { PlaceCheckpoint(); };
    engine::Running().Get<engine::TweenService>().Move(
        self, glm::vec3(startX, mouseCameraPoint.y, mouseCameraPoint.z), kSwipeMoveTime,
        engine::TimeKind::Game, std::move(options));

    SetSpinZone(false);
    // With three lunges the releases count 2, 1, 0. Update stops calling this method at 0, so no
    // further swipe is read and the chain is not started a second time by one.
    --swordLungeCount;
    if (swordLungeCount == 0) {
      if (engine::VirtualCamera* camera = cm_Virtual.Get()) camera->GetObject().SetActive(true);
      if (anim) anim->SetTrigger(params::kCut);
      SetSpinZone(true);
      chainStarted_ = true;
      engine::StartRoutine(*this, ChainOfCuts());
    }
    if (anim) engine::LogDebug("Anim Speed: " + Decimal(anim->GetSpeed()));
  }
}

void AlternateController::PlaceCheckpoint() {
  engine::Object* marker = shapePrefab.Get();
  if (!marker) return;
  const glm::vec3 at = GetTransform().Position();
  // The marker faces along the aim point read as a direction from the world origin.
  glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
  // An aim point at the origin has no direction to normalize, so the marker then keeps the
  // identity rotation.
  if (glm::length(mouseCameraPoint) > 1e-5f)
    facing = engine::LookRotation(glm::normalize(mouseCameraPoint), glm::vec3(0.0f, 1.0f, 0.0f));
  engine::Object& copy = GetWorld().Instantiate(*marker, at, facing);
  checkpoints.emplace_back(&copy);

  // A segment needs two ends, so the first checkpoint gets none: three checkpoints make two
  // segments, and lines[i - 1] leads to checkpoints[i].
  if (checkpoints.size() < 2 || !linePrefab) return;
  engine::LineRenderer* segment =
      GetWorld().Instantiate(*linePrefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!segment) return;
  lines.emplace_back(segment);
  const engine::Object* from = checkpoints[checkpoints.size() - 2].Get();
  segment->SetPosition(0, from ? from->GetTransform().Position() : at);
  segment->SetPosition(1, at);
}

engine::Routine AlternateController::ChainOfCuts() {
  engine::TweenService& tweens = engine::Running().Get<engine::TweenService>();
  engine::Clock& clock = engine::Running().Get<engine::Clock>();

  co_await engine::WaitSeconds{kWindUp};
  if (anim) anim->SetSpeed(1.0f);
  SetSpinZone(false);
  // The blade's streak follows the hero through the whole chain.
  engine::Ref<engine::TrailRenderer> trail;
  if (engine::Object* hero = character.Get())
    trail = hero->GetComponentInChildren<engine::TrailRenderer>();
  if (trail) trail->Begin();
  for (hop_ = 0; hop_ < static_cast<int>(checkpoints.size()); ++hop_) {
    // The routine sleeps between hops and objects may be destroyed meanwhile, so the raw pointers
    // are fetched again from their handles on each pass.
    engine::Object* hero = character.Get();
    engine::Object* checkpoint = checkpoints[hop_].Get();
    if (!hero) break;
    hopping_ = true;
    // A kinematic body is not moved by gravity or contacts, which would pull against the tween;
    // the landing callback hands it back to physics.
    if (rb) rb->SetKinematic(true);
    tweens.LookAt(hero->GetTransform(), mouseCameraPoint, kLeapTime, /*yawOnly=*/false,
                  engine::TimeKind::Game);
    if (checkpoint) {
      const glm::vec3 landing =
          checkpoint->GetTransform().Position() + glm::vec3(0.0f, kLeapRise, 0.0f);
      engine::TweenOptions options;
      // The leap takes 0.2 of the hop's 0.3 game seconds; the remaining 0.1 at a time scale of 0.1
      // lasts about one real second. hop_ still names this leap then, because the loop advances
      // only after its wait.
      options.onComplete = [this] {
        engine::Running().Get<engine::Clock>().SetTimeScale(kBeatTimeScale);
        if (hop_ < static_cast<int>(checkpoints.size()))
          if (engine::Object* reached = checkpoints[hop_].Get()) reached->SetActive(false);
        if (hop_ > 0 && hop_ - 1 < static_cast<int>(lines.size()))
          if (engine::LineRenderer* segment = lines[hop_ - 1].Get())
            segment->GetObject().SetActive(false);
        if (rb) rb->SetKinematic(false);
      };
      tweens.Move(hero->GetTransform(), landing, kLeapTime, engine::TimeKind::Game,
                  std::move(options));
    }
    co_await engine::WaitSeconds{kHopTime};
    clock.SetTimeScale(1.0f);
    if (anim) anim->SetTrigger(params::kAttack);
  }
  clock.SetTimeScale(1.0f);
  if (anim) anim->SetSpeed(1.0f);
  if (trail) trail->End();
  hopping_ = false;
  chainDone_ = true;

  co_await engine::WaitSeconds{kVerdictDelay};
  ResultMaster* result = ResultMaster::Instance();
  // A result reached during the extra second stands: endOfGame is tested after the wait, not
  // before it.
  if (result && !result->endOfGame) result->LoseTo(LossCause::ChainBroken);
}

void AlternateController::SetSpinZone(bool on) { SetActive(spinZone.Get(), on); }

bool AlternateController::GroundDetection() {
  if (!checkGround) return false;
  return engine::physics::CheckSphere(checkGround->GetTransform().Position(), checkRadius,
                                      groundLayer);
}

// The point lies `depth` along the ray under the pointer. The main camera is looked up again if
// the stored handle is empty, and with no camera the result is the world origin.
glm::vec3 AlternateController::GetMouseCameraPoint(float depth) {
  engine::Camera* camera = mainCam ? mainCam.Get() : engine::Camera::Main();
  if (!camera) return glm::vec3(0.0f);
  const engine::Ray ray =
      camera->ScreenPointToRay(engine::Running().Get<engine::Input>().PointerPosition());
  return ray.origin + ray.direction * depth;
}

}  // namespace game
