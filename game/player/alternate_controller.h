#pragma once
// The chain-of-cuts controller, the second way to play a level. Each swipe moves this
// component's own object (the aim anchor) to the release point and drops a checkpoint there;
// the level gives a fixed number of lunges. When the last one is spent the hero winds up for
// 4 s, then leaps from checkpoint to checkpoint in order, each leap ending in a slow-motion
// beat and an attack. The hero's animation events (PlayerAnimationEvents) freeze the wind-up
// pose and make the cut live.
//
// What the chain does to what it reaches: from the first leap to the end of the chain, while
// the cut is live, the hero's slicer cuts what its cut plane touches every frame, as a dash
// does. A chain level that has not been won one second after its chain ended is lost, so a
// failed plan ends on the retry panel instead of leaving the player with nothing to do.

#include <glm/glm.hpp>
#include <vector>

#include "game/flow/singleton.h"
#include "platform/anim/animator.h"
#include "platform/core/handle.h"
#include "platform/core/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/virtual_camera.h"
#include "platform/time/routine.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class SliceController;

class AlternateController : public Singleton<AlternateController> {
 public:
  /// Radius of the hit-effect probe around the hero's origin. [wu]
  static constexpr float kHitRadius = 0.3f;
  /// Game seconds of the wind-up, of each leap and of each hop (leap plus beat).
  static constexpr float kWindUp = 4.0f;
  static constexpr float kLeapTime = 0.2f;
  static constexpr float kHopTime = 0.3f;
  /// A leap ends this far above its checkpoint. [wu]
  static constexpr float kLeapRise = 1.0f;

  float startX = 0.0f;                     // world x of this object on its first frame
  engine::Ref<engine::LineRenderer> line;  // aim line while the finger is down
  std::vector<engine::Ref<engine::LineRenderer>> lines;  // one segment per checkpoint pair
  engine::Ref<engine::LineRenderer> linePrefab;          // segment template
  engine::Ref<engine::VirtualCamera> cm_Virtual;         // chain camera, on with the last lunge
  float lineDepth = 18.0f;  // camera distance of the aim line's far end [wu]
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::anim::Animator> anim;
  engine::Ref<engine::Object> character;                 // the hero that leaps
  std::vector<engine::Ref<engine::Object>> checkpoints;  // the chain, in travel order
  engine::Ref<engine::Camera> mainCam;
  engine::Ref<engine::Object> checkGround;  // centre of the ground probe
  engine::LayerMask groundLayer;
  engine::LayerMask sliceLayer;
  float checkRadius = 0.25f;
  bool isGrounded = false;
  engine::Ref<engine::ParticleSystem> hitPrefab;  // template
  engine::Ref<engine::ParticleSystem> spinZone;   // wind-up effect in the scene
  engine::Ref<engine::Object> shapePrefab;        // checkpoint marker template
  bool canCut = false;                            // set by the cut event only
  int swordLungeCount = 0;
  glm::vec3 mouseCameraPoint{0.0f};
  /// Hand socket where the shop mounts the sword in hand.
  engine::Ref<engine::Object> swordPlace;

  void Start() override;
  void Update() override;

  bool GroundDetection();
  glm::vec3 GetMouseCameraPoint(float depth);

  /// The chain routine has been started (the last lunge was spent).
  bool ChainStarted() const { return chainStarted_; }
  /// The chain has visited every checkpoint.
  bool ChainDone() const { return chainDone_; }

 private:
  void LineRendering();
  engine::Routine ChainOfCuts();
  void PlaceCheckpoint();
  void SetSpinZone(bool on);

  engine::Ref<SliceController> slicer_;
  int hop_ = 0;  // the hop in progress, shared with the leap's completion callback
  bool hopping_ = false;
  bool chainStarted_ = false;
  bool chainDone_ = false;
  bool pressOnControl_ = false;  // the press in progress went down on a button
};

}  // namespace game
