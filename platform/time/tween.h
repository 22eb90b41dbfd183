#pragma once
// Tweens and delayed calls, advanced once a frame after the routines.
//
// Every tween names its clock. The start value is taken when the tween first advances, so a
// tween made in a frame starts from the value at that frame's tween phase. A tween whose target
// is destroyed ends quietly, without its completion callback. Tweens made inside a tween
// callback first advance on the next frame.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/trackable.h"
#include "platform/time/clock.h"

namespace engine {

class Transform;
class Component;
class Object;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic, OutBack };
float ApplyEase(Ease ease, float t);

struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// Options shared by every tween; the defaults are out-quad with no callback.
struct TweenOptions {
  Ease ease = Ease::OutQuad;
  std::function<void()> onComplete;
  float delay = 0.0f;  // seconds on the tween's clock before it starts
};

class TweenService {
 public:
  TweenService();
  ~TweenService();
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  TweenHandle Move(Transform& target, glm::vec3 to, float duration, TimeKind clock,
                   TweenOptions o = {});
  TweenHandle LocalMove(Transform& target, glm::vec3 to, float duration, TimeKind clock,
                        TweenOptions o = {});
  /// To a world rotation given in Euler degrees, along the shortest arc.
  TweenHandle Rotate(Transform& target, glm::vec3 eulerDegrees, float duration, TimeKind clock,
                     TweenOptions o = {});
  /// Turns +z toward a world point; `yawOnly` ignores the vertical part of the direction.
  TweenHandle LookAt(Transform& target, glm::vec3 point, float duration, bool yawOnly,
                     TimeKind clock, TweenOptions o = {});
  TweenHandle Scale(Transform& target, glm::vec3 to, float duration, TimeKind clock,
                    TweenOptions o = {});
  /// Any float: `get` is read at the start, `set` every frame. `owner` (optional) ends the tween
  /// quietly when destroyed.
  TweenHandle Value(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration, TimeKind clock, TweenOptions o = {},
                    const Trackable* owner = nullptr);
  /// A callback after `delay` seconds on the named clock; ends quietly if `owner` dies first.
  TweenHandle DelayedCall(float delay, std::function<void()> callback, TimeKind clock,
                          const Trackable* owner = nullptr);
  /// A registered method of `target` by name (for example "Destroyer") after `delay` seconds of
  /// game time; a delay of 0 or less runs it on the next frame.
  TweenHandle Invoke(Component& target, std::string method, float delay);
  void CancelInvokes(Component& target);

  void Kill(TweenHandle handle, bool complete = false);
  bool IsActive(TweenHandle handle) const;
  void Advance(const Clock& clock);
  size_t Count() const { return tweens_.size(); }
  void Clear();

 private:
  struct Tween {
    uint64_t id = 0;
    TimeKind clock = TimeKind::Game;
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;  // summed per frame: float error would move a due frame
    Ease ease = Ease::OutQuad;
    Ref<Trackable> target;
    bool hasTarget = false;
    bool started = false;
    bool killed = false;
    int64_t createdFrame = 0;
    std::function<void()> begin;       // captures start values
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
    std::string method;  // Invoke only
  };
  static Tween MakeTween(TimeKind clock, float duration, float delay, Ease ease,
                         const Trackable* target, bool hasTarget);
  TweenHandle Add(Tween t);
  std::vector<Tween> tweens_;
  std::vector<Tween> added_;  // made during Advance; join next frame
  bool advancing_ = false;
  uint64_t nextId_ = 1;
};

}  // namespace engine
