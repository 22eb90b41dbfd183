#pragma once
// The state machine an Animator plays: parameters, states (each a clip at a speed), a default
// state and transitions with conditions, exit times and crossfades. Content files live in
// content/controllers/*.json:
//
//   { "model": "../models/hero.gltf",            // clips come from this model (file-relative)
//     "parameters": [ {"name": "isGrounded", "type": "bool", "default": true},
//                     {"name": "Cut", "type": "trigger"}, {"name": "blend", "type": "float"} ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "Idle", "loop": true},
//                 {"name": "Cut", "clip": "Cut", "loop": false, "speed": 1,
//                  "events": [ {"time": 0.25, "method": "PauseCut"} ]} ],
//     "transitions": [ {"from": "Idle", "to": "Cut", "duration": 0.05,
//                       "conditions": [ {"parameter": "Cut"} ]},
//                      {"from": "Cut", "to": "Idle", "exitTime": 1.0, "duration": 0.1},
//                      {"from": "any", "to": "Hurt", "conditions": [ {"parameter": "Hit"} ]} ] }
//
// A state's "events" are added to those its clip brings from the model (glTF extras), on
// this state's own copy of the clip.
// Conditions: a trigger is met while set (and is consumed by the transition that fires);
// a bool compares with "is" (default true); a float with "greater" or "less".

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace engine::anim {

enum class ParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

struct AnimatorState {
  std::string name;
  AnimationClipPtr clip;  // null: an empty state that holds the pose
  float speed = 1.0f;     // multiplies the animator's speed [>= 0]
  bool loop = true;
};

enum class ConditionMode { If, IfNot, Greater, Less };

struct TransitionCondition {
  int parameter = -1;  // index into parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 is "any state"
  int to = -1;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state
  float duration = 0.0f;  // crossfade, seconds of animator time
  /// "any state" transitions skip their own target unless this is set (restarts it).
  bool canTransitionToSelf = false;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(const std::string& state) const;
  int FindParameter(const std::string& parameter) const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

/// Result of reading a controller: the controller, or null with the reason.
struct ControllerResult {
  AnimatorControllerPtr controller;
  std::string error;
  explicit operator bool() const { return controller != nullptr; }
};

/// Reads a controller file; its "model" path is relative to the file and, when `within` is
/// given (the content folder), lies inside it. Cached by path in the running engine context.
/// A bad file gives a null controller, the reason, and one log line.
ControllerResult LoadAnimatorController(const std::string& path,
                                        const std::filesystem::path& within = {});
/// The same without the cache and the log line (checks and fuzzing read a file anew).
ControllerResult ReadAnimatorController(const std::string& path,
                                        const std::filesystem::path& within = {});

}  // namespace engine::anim
