/*
 * Turns each request (move, rotate, scale, value, delayed or named call) into a Tween record
 * holding begin, apply and onComplete closures, and steps those records once a frame. The public
 * factories fill a record through MakeTween and pass it to Add, which numbers it and picks the
 * list it joins. Advance adds up time for each record, runs begin once, apply on each frame after
 * the delay and onComplete at the end. Kill, CancelInvokes and Advance end a tween by setting its
 * killed flag; the record itself is removed later by the compaction in Advance.
 */
#include "platform/time/tween.h"

#include <cassert>
#include <cmath>
#include <memory>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"

namespace engine {
namespace {
// Without a running clock this gives 0, so such a tween counts as made in an earlier frame once
// the frame count reaches 1.
int64_t CurrentFrame() {
  const Clock* clock = FindRunning<Clock>();
  return clock ? clock->FrameCount() : 0;
}
}  // namespace

// The input is clamped to 0..1 but the result need not be: OutBack at 0.5 gives about 1.09, so
// setters must cope with values past the end.
float ApplyEase(Ease ease, float t) {
  t = std::fmin(std::fmax(t, 0.0f), 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      // The two halves meet at t = 0.5, where both formulas give 0.5; at 0.75 the second gives
      // 0.875.
      return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutCubic: {
      // u runs from -1 to 0, so the curve starts at 0 and flattens into 1; t = 0.5 gives 0.875.
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1.0f;
      float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

TweenService::TweenService() = default;
TweenService::~TweenService() = default;

// hasTarget is kept beside the reference because a null reference alone cannot tell "never had a
// target" from "the target was destroyed".
TweenService::Tween TweenService::MakeTween(TimeKind clock, float duration, float delay, Ease ease,
                                            const Trackable* target, bool hasTarget) {
  Tween t;
  t.clock = clock;
  t.duration = duration;
  t.delay = delay;
  t.ease = ease;
  t.target = const_cast<Trackable*>(target);
  t.hasTarget = hasTarget;
  return t;
}

// Ids count up from 1, which leaves 0 free to mean no tween.
TweenHandle TweenService::Add(Tween t) {
  t.id = nextId_++;
  t.createdFrame = CurrentFrame();
  TweenHandle h{t.id};
  // Advance holds a reference into tweens_ while it runs callbacks, so a push there could
  // reallocate the vector under it; new tweens wait in added_ instead.
  if (advancing_)
    added_.push_back(std::move(t));
  else
    tweens_.push_back(std::move(t));
  return h;
}

namespace {
// Builds a Tween over a Transform with start-capture and apply in one place.
template <class V, class Get, class Set, class Lerp>
void Bind(Transform& target, V to, Get get, Set set, Lerp lerp, std::function<void()>& begin,
          std::function<void(float)>& apply) {
  // Shared because begin writes the start value and apply, a separate closure, reads it later.
  auto from = std::make_shared<V>();
  Transform* tr = &target;
  begin = [from, tr, get] { *from = get(*tr); };
  apply = [from, tr, to, set, lerp](float k) { set(*tr, lerp(*from, to, k)); };
}
}  // namespace

TweenHandle TweenService::Move(Transform& target, glm::vec3 to, float duration, TimeKind clock,
                               TweenOptions o) {
  Tween t = MakeTween(clock, duration, o.delay, o.ease, &target.GetObject(), true);
  Bind(
      target, to, [](Transform& x) { return x.Position(); },
      [](Transform& x, glm::vec3 v) { x.SetPosition(v); },
      [](glm::vec3 a, glm::vec3 b, float k) { return glm::mix(a, b, k); }, t.begin, t.apply);
  t.onComplete = std::move(o.onComplete);
  return Add(std::move(t));
}

TweenHandle TweenService::LocalMove(Transform& target, glm::vec3 to, float duration, TimeKind clock,
                                    TweenOptions o) {
  Tween t = MakeTween(clock, duration, o.delay, o.ease, &target.GetObject(), true);
  Bind(
      target, to, [](Transform& x) { return x.LocalPosition(); },
      [](Transform& x, glm::vec3 v) { x.SetLocalPosition(v); },
      [](glm::vec3 a, glm::vec3 b, float k) { return glm::mix(a, b, k); }, t.begin, t.apply);
  t.onComplete = std::move(o.onComplete);
  return Add(std::move(t));
}

// The end is turned into a quaternion here and blended with slerp, so a yaw from 0 to 270 degrees
// turns 90 degrees the other way.
TweenHandle TweenService::Rotate(Transform& target, glm::vec3 euler, float duration, TimeKind clock,
                                 TweenOptions o) {
  Tween t = MakeTween(clock, duration, o.delay, o.ease, &target.GetObject(), true);
  Bind(
      target, QuatFromEuler(euler), [](Transform& x) { return x.Rotation(); },
      [](Transform& x, glm::quat q) { x.SetRotation(q); },
      [](glm::quat a, glm::quat b, float k) { return glm::slerp(a, b, k); }, t.begin, t.apply);
  t.onComplete = std::move(o.onComplete);
  return Add(std::move(t));
}

TweenHandle TweenService::LookAt(Transform& target, glm::vec3 point, float duration, bool yawOnly,
                                 TimeKind clock, TweenOptions o) {
  Tween t = MakeTween(clock, duration, o.delay, o.ease, &target.GetObject(), true);
  auto from = std::make_shared<glm::quat>();
  auto to = std::make_shared<glm::quat>();
  Transform* tr = &target;
  // The end rotation is fixed when the tween starts, like its start rotation.
  t.begin = [from, to, tr, point, yawOnly] {
    *from = tr->Rotation();
    // A direction shorter than 1e-6 has no usable heading, for example when yawOnly is set and the
    // point is straight above; the end rotation then equals the start and the target does not
    // turn.
    glm::vec3 dir = point - tr->Position();
    if (yawOnly) dir.y = 0.0f;
    *to = glm::length(dir) > 1e-6f ? LookRotation(dir, {0, 1, 0}) : *from;
  };
  t.apply = [from, to, tr](float k) { tr->SetRotation(glm::slerp(*from, *to, k)); };
  t.onComplete = std::move(o.onComplete);
  return Add(std::move(t));
}

TweenHandle TweenService::Scale(Transform& target, glm::vec3 to, float duration, TimeKind clock,
                                TweenOptions o) {
  Tween t = MakeTween(clock, duration, o.delay, o.ease, &target.GetObject(), true);
  Bind(
      target, to, [](Transform& x) { return x.LocalScale(); },
      [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); },
      [](glm::vec3 a, glm::vec3 b, float k) { return glm::mix(a, b, k); }, t.begin, t.apply);
  t.onComplete = std::move(o.onComplete);
  return Add(std::move(t));
}

// Without an owner nothing ends this tween early except Kill or Clear, so whatever the two
// functions capture must outlive it.
TweenHandle TweenService::Value(std::function<float()> get, std::function<void(float)> set,
                                float to, float duration, TimeKind clock, TweenOptions o,
                                const Trackable* owner) {
  Tween t =
      MakeTween(clock, duration, o.delay, o.ease, const_cast<Trackable*>(owner), owner != nullptr);
  auto from = std::make_shared<float>(0.0f);
  t.begin = [from, get] { *from = get(); };
  t.apply = [from, set, to](float k) { set(*from + (to - *from) * k); };
  t.onComplete = std::move(o.onComplete);
  return Add(std::move(t));
}

// A tween of zero duration without begin or apply: Advance finishes it in the first frame where
// elapsed reaches the delay. With a delay of 0.1 and frames of 0.04 that is the third counted
// frame (0.12).
TweenHandle TweenService::DelayedCall(float delay, std::function<void()> callback, TimeKind clock,
                                      const Trackable* owner) {
  Tween t =
      MakeTween(clock, 0.0f, delay, Ease::Linear, const_cast<Trackable*>(owner), owner != nullptr);
  t.onComplete = std::move(callback);
  return Add(std::move(t));
}

// The name is checked now, so a misspelt method warns at the call and returns the zero handle
// instead of failing when due.
TweenHandle TweenService::Invoke(Component& target, std::string method, float delay) {
  const TypeInfo* type = target.Type() ? target.Type() : TypeRegistry::Get().Find(typeid(target));
  if (!type || !type->FindMethod(method)) {
    LogWarn("Invoke: " + target.ToString() + " has no method '" + method + "'");
    return {};
  }
  Tween t = MakeTween(TimeKind::Game, 0.0f, delay, Ease::Linear, &target, true);
  // A non-empty method is what marks the record as an Invoke for CancelInvokes.
  t.method = method;
  Component* c = &target;
  t.onComplete = [c, method] { CallMethod(*c, method); };
  return Add(std::move(t));
}

// Searches added_ too, so an Invoke made earlier in the same Advance is also cancelled. A
// DelayedCall owned by the same component has no method name and keeps running.
void TweenService::CancelInvokes(Component& target) {
  for (auto* list : {&tweens_, &added_})
    for (Tween& t : *list)
      if (!t.method.empty() && t.target.Get() == &target) t.killed = true;
}

// The record is only marked here, so Count still includes it until Advance compacts the list. A
// zero or unknown handle matches nothing.
void TweenService::Kill(TweenHandle handle, bool complete) {
  for (auto* list : {&tweens_, &added_})
    for (Tween& t : *list)
      if (t.id == handle.id && !t.killed) {
        // Set before the callbacks, so a Kill of the same handle from inside them does nothing.
        t.killed = true;
        if (complete) {
          // A tween that has not started has no captured values yet; LookAt even works out its end
          // rotation in begin, so apply needs this first.
          if (!t.started && t.begin) t.begin();
          if (t.apply) t.apply(1.0f);
          if (t.onComplete) t.onComplete();
        }
      }
}

bool TweenService::IsActive(TweenHandle handle) const {
  for (auto* list : {&tweens_, &added_})
    for (const Tween& t : *list)
      if (t.id == handle.id) return !t.killed;
  return false;
}

void TweenService::Advance(const Clock& clock) {
  advancing_ = true;
  int64_t frame = clock.FrameCount();
  // The list does not grow during this loop, since Add diverts new tweens to added_.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.killed) continue;
    if (t.hasTarget && !t.target) {
      t.killed = true;  // target destroyed: end quietly
      continue;
    }
    float dt = t.clock == TimeKind::Real ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    if (frame <= t.createdFrame) {
      // A zero or negative delay still waits for the next frame.
      if (t.delay <= 0.0f && t.duration <= 0.0f) continue;
      // Made during this frame: the part of it that ran before does not count, so a delayed
      // call comes due with a routine wait of the same length.
      dt = 0.0f;
    }
    // In its creation frame a tween adds 0, so an undelayed move still captures its start value
    // and applies progress 0 in that frame.
    t.elapsed += dt;
    if (t.elapsed < t.delay) continue;
    if (!t.started) {
      t.started = true;
      if (t.begin) t.begin();
    }
    // Time past the delay counts toward the run: delay 0.5, elapsed 0.6 and duration 0.4 give run
    // 0.1, progress 0.25 and an out-quad value of 0.4375. A negative delay counts as 0.
    double run = t.elapsed - std::fmax(t.delay, 0.0f);
    // Testing for a zero duration first also keeps the division below from dividing by zero.
    bool done = t.duration <= 0.0f || run >= t.duration;
    if (t.apply) t.apply(done ? 1.0f : ApplyEase(t.ease, static_cast<float>(run / t.duration)));
    if (done) {
      // Marked before the callback, so IsActive already answers false inside it.
      t.killed = true;
      if (t.onComplete) {
        auto cb = std::move(t.onComplete);  // `t` may move when the callback adds tweens
        cb();
      }
    }
  }
  // Closes the gaps in place and keeps creation order; w is the next free slot, and the test
  // avoids moving a record onto itself.
  size_t w = 0;
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (!tweens_[i].killed) {
      if (w != i) tweens_[w] = std::move(tweens_[i]);
      ++w;
    }
  tweens_.resize(w);
  advancing_ = false;
  // Appended only after the compaction, so these tweens first advance in the next call.
  for (Tween& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

// Drops everything without running callbacks. nextId_ is not reset, so an old handle cannot match
// a later tween.
void TweenService::Clear() {
  tweens_.clear();
  added_.clear();
}

}  // namespace engine
