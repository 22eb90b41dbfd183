#include "game/player/player_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <optional>

#include "game/economy/shop.h"
#include "game/flow/game_settings.h"
#include "game/flow/result_master.h"
#include "game/player/camera_zoom.h"
#include "game/player/dash_route.h"
#include "game/player/shape_behavior.h"
#include "game/rules/animator_parameters.h"
#include "game/rules/game_rules.h"
#include "game/slicing/slice_controller.h"
#include "game/ui/interface_press.h"
#include "game/ui/pause_menu.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/services.h"
#include "platform/input/input.h"
#include "platform/run/report.h"
#include "platform/time/clock.h"
#include "platform/time/tween.h"
#include "platform/ui/joystick.h"

namespace game {
namespace {

constexpr float kCoolDown = 0.75f;  // game seconds from a release to the next aim
constexpr float kDashTime = 0.2f;   // game seconds
constexpr engine::Ease kDashEase = engine::Ease::OutQuad;
constexpr float kSecondShapeDelay = 0.07f;  // real seconds after the strike
constexpr float kPulseInterval = 0.15f;     // game seconds between haptic pulses

// Shortest decimal form: 1 prints as "1", 0.5 as "0.5".
std::string Decimal(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Down this frame and still down. A press and a release between two frames give a frame with
// both flags, which is not a held frame: the release keeps the aim end of the last one.
bool Held(const engine::Input& input) { return input.GetButton(0) && !input.GetButtonUp(0); }

glm::vec3 UnitOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace

PlayerInput::PlayerInput() { canDraw = true; }

void PlayerInput::Start() {
  mainCam = engine::Camera::Main();
  anim = GetObject().GetComponent<engine::anim::Animator>();
  m_sliceController = GetObject().GetComponent<SliceController>();
  cameraZoom = GetObject().GetComponent<CameraZoom>();
  rb = GetObject().GetComponent<engine::Rigidbody>();
  HideRoute();
  startX = GetTransform().Position().x;
  // Until a held frame aims, the aim end is where the hero stands: a tap dashes in place.
  joystickPoint = aimTarget = GetTransform().Position();
}

void PlayerInput::FixedUpdate() {
  const double at = engine::Running().Get<engine::Clock>().FixedStepEndTime();
  // The hero faces where its turns have it after this step, as at any frame rate.
  facing_.Step(GetTransform(), at, isGrounded);
  // The dashing body follows the dash's own path at each step's time: moved once a frame, its
  // pushes on what it meets would depend on how many steps the frame took.
  // The plane sweeps there first, so the body never shoves what the blade has yet to reach.
  if (canCut && dashPath_ && rb && rb->isKinematic) {
    GetTransform().SetPosition(dashPath_(at));
    CutAlongDash(at);
  }
  isGrounded = GroundDetection();
  if (anim) anim->SetBool(params::kIsGrounded, isGrounded);
}

void PlayerInput::Update() {
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  const engine::Input& input = engine::Running().Get<engine::Input>();

  ResultMaster* result = ResultMaster::Instance();
  GameSettings* settings = GameSettings::Instance();
  // The start panel may have run the aim handling in this frame already (its release starts
  // the game): the frame is handled once, and as a release frame it adds nothing to the timer.
  const bool aimedThisFrame = aimedFrame_ == clock.FrameCount();
  if (result && settings && !result->endOfGame && settings->gameStarted && !aimedThisFrame) {
    if (canDraw)
      LineRendering();
    else
      timer += clock.DeltaTime();
  }

  // Runs after the level has ended too, though the timer no longer grows then.
  if (timer > kCoolDown) {
    canDraw = true;
    if (Held(input) && anim) anim->SetTrigger(params::kCut);
    timer = 0.0f;
  }

  const bool visible = LineVisible();
  if (fakePostProcessing) {
    const float t = std::min(1.0f, 4.0f * clock.DeltaTime());
    float& alpha = fakePostProcessing->alpha;
    alpha += ((visible ? 1.0f : 0.0f) - alpha) * t;
  }
  if (cameraZoom) {
    // The kill that won the level stays on screen with the hero while it plays.
    const std::optional<glm::vec3> kill = result ? result->LastKillPoint() : std::nullopt;
    std::vector<glm::vec3> framed;
    if (kill)
      framed = {*kill, *kill + glm::vec3(0.0f, cameraZoom->heroHeight, 0.0f)};
    else if (visible)
      framed = line->positions;
    cameraZoom->Frame(visible || kill.has_value(), GetTransform().Position(), framed);
  }
}

void PlayerInput::LateUpdate() {
  // After this frame's tweens moved the hero and before the next physics step moves its body
  // there: the plane cuts what lies in the way before the body, kinematic for the dash, can
  // shove it aside. Deliberately blind to endOfGame: a dash under way still cuts.
  if (canCut) CutAlongDash(engine::Running().Get<engine::Clock>().GameTime());
}

void PlayerInput::CutAlongDash(double gameTime) {
  if (!m_sliceController) return;
  const int cuts = m_sliceController->SliceUpTo(sliceLayer, gameTime);
  if (cuts == 0) return;
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  const glm::vec3 position = GetTransform().Position();
  if (clock.FrameCount() % 5 == 0 && clock.TimeScale() > 0.1f && hitPrefab)
    GetWorld().Instantiate(*hitPrefab, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Each cut pays, so the coins do not depend on how many frames the dash took.
  if (Shop* shop = Shop::Instance()) shop->SmoothCoinChange(Rules().coinsPerCut * cuts);
  // Along the dash's route; a dash set off by other code than the release, along the line.
  glm::vec3 end = sliceStartPosition;
  if (!route_.points.empty())
    end = route_.End();
  else if (line && line->PositionCount() > 0)
    end = line->GetPosition(line->PositionCount() - 1);
  sliceDirection = UnitOrZero(end - sliceStartPosition);
  // A dash in place has no direction to look along.
  if (sliceDirection != glm::vec3(0.0f))
    detectedObjects =
        engine::physics::RaycastAll(sliceStartPosition, sliceDirection, lineLength, sliceLayer);
  else
    detectedObjects.clear();
  if (!sliceOnce) {
    vibrationCoroutine =
        engine::StartRoutine(*this, VibrationChecker(static_cast<int>(detectedObjects.size())));
    sliceOnce = true;
  }
}

DashRoute PlayerInput::PlanRoute(const glm::vec3& from, const glm::vec3& aimEnd) const {
  return PlanDash(GetObject(), from, aimEnd, SolidLayers(groundLayer, sliceLayer));
}

float PlayerInput::CutHeight() const {
  const engine::Object* plane = m_sliceController ? m_sliceController->cutPlane.Get() : nullptr;
  if (!plane) return 0.0f;
  return plane->GetTransform().Position().y - GetTransform().Position().y;
}

void PlayerInput::ShowRoute(const DashRoute& route) {
  // Drawn where the cut plane will pass, so what lies on the line is what gets cut.
  const glm::vec3 lift(0.0f, CutHeight(), 0.0f);
  if (line) {
    line->SetEnabled(true);
    line->SetPositionCount(static_cast<int>(route.points.size()));
    for (size_t i = 0; i < route.points.size(); ++i)
      line->SetPosition(static_cast<int>(i), route.points[i] + lift);
  }
  if (aimMarker) {
    constexpr int kRingPoints = 17;
    constexpr float kRingRadius = 0.35f;
    const glm::vec3 centre = route.End() + lift;
    aimMarker->SetEnabled(glm::distance(route.Start(), route.End()) > 0.05f);
    aimMarker->SetPositionCount(kRingPoints);
    for (int i = 0; i < kRingPoints; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / (kRingPoints - 1);
      aimMarker->SetPosition(i, centre + kRingRadius * glm::vec3(0.0f, std::sin(a), std::cos(a)));
    }
  }
}

void PlayerInput::HideRoute() {
  if (line) line->SetEnabled(false);
  if (aimMarker) aimMarker->SetEnabled(false);
}

void PlayerInput::LineRendering() {
  const engine::Input& input = engine::Running().Get<engine::Input>();
  const engine::Clock& clock = engine::Running().Get<engine::Clock>();
  aimedFrame_ = clock.FrameCount();
  // The hero's turns count from the frame's last physics step (see HeroFacing).
  const double lastStep = clock.FixedStepEndTime();
  engine::Transform& self = GetTransform();

  // A press on a button (the shop, the sound switches) or on the open pause panel is the
  // interface's, through its release.
  if (input.GetButtonDown(0))
    pressOnControl_ = GamePaused() || OnInterfaceControl(input.PointerPosition());
  if (pressOnControl_) {
    if (!Held(input)) pressOnControl_ = false;
    return;
  }

  if (input.GetButtonDown(0)) {
    ShowRoute(DashRoute{{self.Position(), self.Position()}});
    if (anim) {
      anim->SetSpeed(2.0f);
      anim->SetTrigger(params::kCut);
    }
  }

  if (Held(input)) {
    engine::LogDebug("Begin of mouse input");
    const glm::vec3 p = self.Position();
    glm::vec2 stick(0.0f);  // (h, v); zero without a finger on the stick
    if (const engine::ui::Joystick* joystick = engine::ui::Joystick::Current())
      stick = joystick->InputVector();
    // The line shows the route the dash will take: along the ground, up to a wall.
    aimTarget = glm::vec3(p.x, p.y + stick.y * lineLength, p.z + stick.x * lineLength);
    route_ = PlanRoute(p, aimTarget);
    ShowRoute(route_);
    joystickPoint = route_.End();
    if (isGrounded) facing_.LookAt(self, joystickPoint, 0.5f, /*yawOnly=*/true, lastStep);
  }

  if (input.GetButtonUp(0)) {
    // The release keeps the aim end of the last held frame: the stick reads zero by now.
    HideRoute();
    engine::Running().Get<engine::Clock>().SetTimeScale(1.0f);
    if (anim) anim->SetSpeed(1.0f);
    facing_.LookAt(self, joystickPoint, 0.1f, /*yawOnly=*/false, lastStep);
    if (rb) rb->SetKinematic(true);
    inputReleased = true;
    if (spinZone) spinZone->GetObject().SetActive(false);
    canDraw = false;
    sliceStartPosition = self.Position();
    if (anim) engine::LogDebug("Anim Speed: " + Decimal(anim->GetSpeed()));
  }
}

bool PlayerInput::GroundDetection() {
  if (!checkGround) return false;
  return engine::physics::CheckSphere(checkGround->GetTransform().Position(), checkRadius,
                                      groundLayer);
}

glm::vec3 PlayerInput::GetMouseCameraPoint(float lineDepth) {
  engine::Camera* camera = mainCam ? mainCam.Get() : engine::Camera::Main();
  if (!camera) return glm::vec3(0.0f);
  const engine::Ray ray =
      camera->ScreenPointToRay(engine::Running().Get<engine::Input>().PointerPosition());
  return ray.origin + ray.direction * lineDepth;
}

void PlayerInput::PauseCut() {
  // Released before the wind-up ended: the clip runs on at the release speed.
  if (inputReleased) return;
  // A level that ended during the wind-up keeps its time: nothing releases a pause any more.
  if (const ResultMaster* result = ResultMaster::Instance(); result && result->endOfGame) return;
  if (anim) anim->SetSpeed(0.0f);
  engine::Running().Get<engine::Clock>().SetTimeScale(0.1f);
}

void PlayerInput::DelayedCut() {
  engine::TweenService& tweens = engine::Running().Get<engine::TweenService>();
  SpawnShape(true);
  canCut = true;
  engine::audio::Audio().PlayAt(slashSound, GetTransform().Position());
  StartTrail();
  // The second effect keeps the template's own weapon.
  tweens.DelayedCall(
      kSecondShapeDelay, [this] { SpawnShape(false); }, engine::TimeKind::Real, this);

  const glm::vec3 dashStart = GetTransform().Position();
  route_ = PlanRoute(dashStart, glm::vec3(startX, aimTarget.y, aimTarget.z));
  const glm::vec3 dashEnd = route_.End();
  engine::report::Record("dash", {{"startX", dashStart.x},
                                  {"startY", dashStart.y},
                                  {"startZ", dashStart.z},
                                  {"endX", dashEnd.x},
                                  {"endY", dashEnd.y},
                                  {"endZ", dashEnd.z},
                                  {"stop", DashHaltName(route_.halt)}});
  // The dash counts from the frame's last physics step, as the hero's turns do: each step then
  // finds the hero at the same point of its dash and facing the same way at any frame rate.
  const double strike = engine::Running().Get<engine::Clock>().FixedStepEndTime();
  dashPath_ = [route = route_, strike](double gameTime) {
    const float t = static_cast<float>(std::clamp((gameTime - strike) / kDashTime, 0.0, 1.0));
    return route.At(engine::ApplyEase(kDashEase, t));
  };
  if (m_sliceController) m_sliceController->BeginDash(dashPath_, strike, kDashTime);
  engine::TweenOptions options;
  options.ease = kDashEase;
  options.onComplete = [this] {
    // The stretch since this frame's cut step, which ran before the tween reached the end.
    if (canCut) CutAlongDash(engine::Running().Get<engine::Clock>().GameTime());
    if (rb) rb->SetKinematic(false);
    sliceOnce = false;
    inputReleased = false;
    canCut = false;
    dashPath_ = nullptr;
    if (engine::TrailRenderer* trail = bladeTrail.Get()) trail->End();
    SpawnShape(true);
  };
  // The tween eases the fraction of the route done; the hero follows the route's corners.
  tweens.Value(
      [] { return 0.0f; },
      [this, route = route_](float fraction) { GetTransform().SetPosition(route.At(fraction)); },
      1.0f, kDashTime, engine::TimeKind::Game, std::move(options), &GetObject());
}

engine::Routine PlayerInput::VibrationChecker(int count) {
  engine::HapticOptions options;
  options.fallbackToVibration = false;
  options.rumbleController = true;
  options.controllerIndex = engine::HapticOptions::kAnyController;
  for (int i = 0; i < count; ++i) {
    engine::device::HapticsService(Context()).Pulse(engine::HapticKind::MediumImpact, options);
    engine::LogDebug("Vibrate Small");
    // The pulse that finds the dash over is the last one.
    if (!canCut) {
      engine::StopRoutine(vibrationCoroutine);
      co_return;
    }
    co_await engine::WaitSeconds{kPulseInterval};
  }
}

void PlayerInput::StartTrail() {
  engine::TrailRenderer* trail = bladeTrail.Get();
  if (!trail) return;
  trail->Begin();
  if (auto* streak = trail->GetObject().GetComponent<engine::LineRenderer>()) {
    engine::MaterialPropertyBlock block;
    streak->GetPropertyBlock(block);
    const glm::vec4 colour = _inventory && _inventory->currentWeapon
                                 ? _inventory->currentWeapon->particleColor
                                 : glm::vec4(1.0f);
    // The streak keeps the line's own fade; the sword lends it its hue.
    block.SetColor("_BaseColor", glm::vec4(glm::vec3(colour), 1.0f));
    streak->SetPropertyBlock(block);
  }
}

void PlayerInput::SpawnShape(bool withWeapon) {
  if (!shapePrefab) return;
  engine::Transform& self = GetTransform();
  ShapeBehavior* shape = GetWorld().Instantiate(*shapePrefab, self.Position(), self.Rotation());
  if (shape && withWeapon && _inventory) shape->_weapon = _inventory->currentWeapon;
}

bool PlayerInput::LineVisible() const {
  return line && line->Enabled() && line->GetObject().ActiveInHierarchy();
}

}  // namespace game
