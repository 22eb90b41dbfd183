#pragma once
// The hero's controller. The player presses, drags the stick to aim (an aim line grows from the
// hero), and releases: the hero faces the aim point and the cut animation strikes. Its two
// events (PauseCut, DelayedCut) freeze the wind-up in slow motion while the finger stays down,
// then dash the hero along the planned route over 0.2 s (sliding along the ground, stopping at
// walls, see dash_route.h); the aim line shows that route. Every dash frame asks the slicer to
// cut what the plane passed, pays each cut (game rules) and starts the haptic pulses once per dash;
// every dash is recorded in the run report.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/economy/inventory.h"
#include "game/flow/singleton.h"
#include "game/player/dash_route.h"
#include "game/player/hero_facing.h"
#include "platform/anim/animator.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/time/routine.h"
#include "platform/ui/canvas_group.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class SliceController;
class CameraZoom;
class ShapeBehavior;

class PlayerInput : public Singleton<PlayerInput> {
 public:
  PlayerInput();

  std::shared_ptr<Inventory> _inventory;
  float startX = 0.0f;
  engine::Ref<engine::LineRenderer> line;       // the planned route, at the cut plane's height
  engine::Ref<engine::LineRenderer> aimMarker;  // a ring where the route ends
  float lineLength = 6.0f;
  engine::Ref<engine::Object> swordPlace;   // hand socket
  engine::Ref<engine::Object> checkGround;  // centre of the ground probe
  engine::LayerMask groundLayer;
  engine::LayerMask sliceLayer;
  float checkRadius = 0.3f;
  bool isGrounded = false;
  engine::Ref<engine::ParticleSystem> deathParticles;
  engine::Ref<engine::ParticleSystem> hitPrefab;  // template
  engine::Ref<engine::ParticleSystem> spinZone;
  engine::Ref<ShapeBehavior> shapePrefab;  // template
  engine::Ref<engine::ui::CanvasGroup> fakePostProcessing;
  engine::audio::Sound slashSound;  // the strike: the blade swings and the dash starts
  engine::Ref<engine::TrailRenderer> bladeTrail;  // the streak along a dash, in the sword's colour
  bool inputReleased = false;
  bool canCut = false;
  bool canDraw = true;
  float timer = 0.0f;
  glm::vec3 sliceStartPosition{0.0f};
  glm::vec3 sliceDirection{0.0f};
  std::vector<engine::physics::RaycastHit> detectedObjects;
  engine::RoutineHandle vibrationCoroutine;
  bool sliceOnce = false;
  glm::vec3 joystickPoint{0.0f};  // where the dash aimed now ends
  glm::vec3 aimTarget{0.0f};      // the stick's point, before the route was planned

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

  void LineRendering();
  bool GroundDetection();
  glm::vec3 GetMouseCameraPoint(float lineDepth);

  // Animation events of the "Cut" clip.
  void PauseCut();
  void DelayedCut();

  bool LineVisible() const;

 private:
  engine::Routine VibrationChecker(int count);
  /// One cut step of the dash, up to `gameTime`: the slicer cuts what the plane passed since the
  /// last step; each cut pays, and the first cut of the dash starts the haptic pulses.
  void CutAlongDash(double gameTime);
  /// The route of a dash from `from` toward `aimEnd` through the level's solid ground.
  DashRoute PlanRoute(const glm::vec3& from, const glm::vec3& aimEnd) const;
  void ShowRoute(const DashRoute& route);
  void HideRoute();
  /// How far above the hero's feet the cut plane passes: the line is drawn there.
  float CutHeight() const;
  void SpawnShape(bool withWeapon);
  /// A fresh streak in the current sword's colour.
  void StartTrail();

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::anim::Animator> anim;
  engine::Ref<SliceController> m_sliceController;
  engine::Ref<CameraZoom> cameraZoom;
  engine::Ref<engine::Camera> mainCam;
  DashRoute route_;              // the dash under way or aimed
  bool pressOnControl_ = false;  // the press in progress went down on a button
  HeroFacing facing_;            // the upright and look-at turns, once per physics step
  int64_t aimedFrame_ = -1;      // the frame the aim handling last ran in
  std::function<glm::vec3(double gameTime)> dashPath_;  // the hero's dash, while one runs
};

}  // namespace game
