#pragma once
// Plays an AnimatorController on an object's bones: the state machine, crossfades and
// animation events. The lead's frame loop calls AdvanceAnimators once per frame, after
// Update, routines and tweens, so events see this frame's parameters.

#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {
class World;
}

namespace engine::anim {

class Animator : public Component {
 public:
  // ---- Designer fields ----
  /// The state machine (content/controllers/*.json).
  AnimatorControllerPtr controller;
  /// Playback speed [>= 0]: 0 freezes the pose and fires no events.
  float speed = 1.0f;

  // ---- Parameters (unknown names log once and do nothing) ----
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  /// Stays set until a transition uses it (or ResetTrigger).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;

  float GetSpeed() const { return speed; }
  void SetSpeed(float s) { speed = s < 0.0f ? 0.0f : s; }

  /// Jumps to a state at its start, dropping any crossfade; false for an unknown name.
  bool Play(const std::string& stateName);
  /// The current state (during a crossfade, the one being left).
  bool IsInState(const std::string& stateName) const;
  std::string CurrentStateName() const;
  /// Time in the current state over its clip length (grows past 1 on a held or looped clip).
  float NormalizedTime() const;
  bool InTransition() const { return next_.state >= 0; }

  /// One step of `gameDeltaTime` seconds: transitions, time, events, pose.
  void Advance(float gameDeltaTime);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;     // seconds of clip time since the state began, not wrapped
    bool fresh = true;     // no step yet: an event at time 0 still fires
    int haltedAfter = -1;  // an event that stopped playback at `time`; later ones still fire
  };
  struct Bone {
    Ref<Object> object;
    BonePose rest;
  };

  bool EnsureBound();
  void Bind();
  void Enter(Playing& p, int state);
  bool Conditions(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t) const;
  void TryTransitions();
  void StartTransition(const AnimatorTransition& t);
  /// Advances a state's time and fires the events crossed; false when an event stopped
  /// playback (speed 0, disabled, state changed), which ends this step.
  bool Step(Playing& p, float dt);
  bool FireEvents(Playing& p, float from, float to);
  void SamplePose(const Playing& p, std::vector<BonePose>& pose) const;
  void WritePose();
  int Param(const std::string& name, ParameterType type) const;
  float StateLength(int state) const;
  bool StateLoops(int state) const;

  const AnimatorController* bound_ = nullptr;  // the controller the tables below are for
  std::vector<float> values_;                  // one per parameter
  std::vector<Bone> bones_;                    // every bone a state's clip animates
  std::vector<std::vector<int>> trackBone_;    // per state, per clip track: bone index or -1
  std::vector<BonePose> poseA_, poseB_;
  Playing current_;
  Playing next_;  // the crossfade target, state -1 when none
  float blendTime_ = 0.0f;
  float blendDuration_ = 0.0f;
  uint64_t playSerial_ = 0;  // bumped by Play and by transitions; events check it
  mutable std::vector<std::string> warned_;
};

/// Advances every active, enabled animator of `world` (frame step 6).
void AdvanceAnimators(World& world, float gameDeltaTime);

}  // namespace engine::anim
