#pragma once
// The hero's controller. The player presses, drags the stick to aim (an aim line grows from the
// hero), and releases: the hero faces the aim point and the cut animation strikes. Its two
// events (PauseCut, DelayedCut) freeze the wind-up in slow motion while the finger stays down,
// then dash the hero to the aim end over 0.2 s, stopping short of solid ground; every dash frame
// asks the slicer to cut what the plane passed, pays each cut (game rules) and starts the haptic
// pulses once per dash.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/economy/weapon.h"
#include "game/flow/singleton.h"
#include "game/player/hero_facing.h"
#include "platform/anim/animator.h"
#include "platform/audio/sound.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/time/routine.h"
#include "platform/ui/canvas.h"

namespace game {

class SliceController;
class CameraZoom;
class ShapeBehavior;

class PlayerInput : public Singleton<PlayerInput> {
 public:
  PlayerInput();

  std::shared_ptr<Inventory> _inventory;
  float startX = 0.0f;
  engine::Ref<engine::LineRenderer> line;  // point 0 at the hero, point 1 the aim end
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
  bool inputReleased = false;
  bool canCut = false;
  bool canDraw = true;
  float timer = 0.0f;
  glm::vec3 sliceStartPosition{0.0f};
  glm::vec3 sliceDirection{0.0f};
  std::vector<engine::physics::RaycastHit> detectedObjects;
  engine::RoutineHandle vibrationCoroutine;
  bool sliceOnce = false;
  glm::vec3 joystickPoint{0.0f};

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
  /// last step; each
  /// cut pays, and the first cut of the dash starts the haptic pulses.
  void CutAlongDash(double gameTime);
  /// The aim end `aimEnd`, or the point short of it where the dash from `from` meets solid
  /// ground.
  glm::vec3 DashEnd(const glm::vec3& from, const glm::vec3& aimEnd) const;
  void SpawnShape(bool withWeapon);

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::anim::Animator> anim;
  engine::Ref<SliceController> m_sliceController;
  engine::Ref<CameraZoom> cameraZoom;
  engine::Ref<engine::Camera> mainCam;
  bool pressOnControl_ = false;  // the press in progress went down on a button
  HeroFacing facing_;            // the upright and look-at turns, once per physics step
  int64_t aimedFrame_ = -1;      // the frame the aim handling last ran in
  std::function<glm::vec3(double gameTime)> dashPath_;  // the hero's dash, while one runs
};

}  // namespace game
