/*
 * Plays a controller's state machine on the bones below an object. Once a frame AdvanceAnimators
 * calls Advance on each active animator of a world, which binds the controller if needed, tries
 * one transition, moves the clocks of the current and the incoming state while firing their
 * events, and writes the blended pose. Parameters set by name are stored in values_ and take
 * effect when the next Advance tests conditions. Event handlers may call back into the animator,
 * so playSerial_ counts state entries and lets a running step notice that its state was replaced.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/engine_context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace engine::anim {
namespace {

// Animators that woke, in wake order; Refs so a freed world leaves no dangling pointer.
// Kept in the running engine context: each game has its own.
struct RegistryState {
  std::vector<Ref<Animator>> value;
};
std::vector<Ref<Animator>>& Registry() { return Running().State<RegistryState>().value; }

// Looping clips crossed more often than this in one step are a bug upstream (a huge delta
// or a near-zero length); stop counting rather than spin.
constexpr int kMaxLoopsPerStep = 1000;

}  // namespace

void Animator::Awake() {
  Registry().push_back(Ref<Animator>(this));
  EnsureBound();
}

void Animator::OnDestroy() {
  auto& all = Registry();
  // Drops references that have already gone empty in the same pass.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const Ref<Animator>& r) { return r.Get() == this || !r; }),
            all.end());
}

// ---- Binding ----

bool Animator::EnsureBound() {
  if (!controller || controller->states.empty()) return false;
  // Compared by address, so assigning another controller rebinds at the next use: parameters
  // return to their defaults and the default state starts over.
  if (controller.get() != bound_) Bind();
  return true;
}

void Animator::Bind() {
  const AnimatorController& c = *controller;
  bound_ = &c;
  values_.clear();
  for (const AnimatorParameter& p : c.parameters) values_.push_back(p.defaultValue);
  bones_.clear();
  trackBone_.assign(c.states.size(), {});
  // Keyed by transform, so a bone moved by the clips of several states gets a single slot in
  // bones_.
  std::unordered_map<const Transform*, int> index;
  int missing = 0;
  for (size_t s = 0; s < c.states.size(); ++s) {
    const AnimationClip* clip = c.states[s].clip.get();
    if (!clip) continue;
    for (const BoneTrack& track : clip->tracks) {
      Transform* t = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
      int bone = -1;
      if (t) {
        auto [it, added] = index.emplace(t, static_cast<int>(bones_.size()));
        if (added) {
          // The rest pose is the bone's local pose at the moment of binding, so bind before
          // anything else has moved the bones.
          BonePose rest{t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
          bones_.push_back({Ref<Object>(&t->GetObject()), rest});
        }
        bone = it->second;
      } else {
        ++missing;
      }
      // Stored even when the bone is missing (-1), because SamplePose uses one index for both the
      // clip's tracks and this list.
      trackBone_[s].push_back(bone);
    }
  }
  if (missing > 0)
    LogWarn("Animator on '" + GetObject().name + "': " + std::to_string(missing) +
            " clip tracks name bones that are not below it");
  poseA_.resize(bones_.size());
  poseB_.resize(bones_.size());
  next_ = {};
  const int start = c.defaultState >= 0 && c.defaultState < static_cast<int>(c.states.size())
                        ? c.defaultState
                        : 0;
  Enter(current_, start);
}

void Animator::Enter(Playing& p, int state) {
  p = {};
  p.state = state;
  // Steps in progress compare this number; an entry that did not raise it would let them go on
  // with the old state's events.
  ++playSerial_;
}

// ---- Parameters ----

int Animator::Param(const std::string& name, ParameterType type) const {
  // Binds before the value is stored; otherwise a parameter set right after a controller change
  // would be wiped by the later Bind.
  if (controller && controller.get() != bound_) const_cast<Animator*>(this)->EnsureBound();
  if (bound_) {
    const int i = bound_->FindParameter(name);
    if (i >= 0 && bound_->parameters[i].type == type) return i;
  }
  // One warning per name, since a missing parameter may be asked for every frame.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    LogWarn("Animator on '" + GetObject().name + "': no parameter '" + name + "' of that type");
  }
  return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Param(name, ParameterType::Bool); i >= 0) values_[i] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  const int i = Param(name, ParameterType::Bool);
  return i >= 0 && values_[i] != 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Param(name, ParameterType::Float); i >= 0) values_[i] = value;
}
float Animator::GetFloat(const std::string& name) const {
  const int i = Param(name, ParameterType::Float);
  return i >= 0 ? values_[i] : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  if (int i = Param(name, ParameterType::Trigger); i >= 0) values_[i] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Param(name, ParameterType::Trigger); i >= 0) values_[i] = 0.0f;
}
bool Animator::GetTrigger(const std::string& name) const {
  const int i = Param(name, ParameterType::Trigger);
  return i >= 0 && values_[i] != 0.0f;
}

// ---- States ----

bool Animator::Play(const std::string& stateName) {
  if (!EnsureBound()) return false;
  const int s = bound_->FindState(stateName);
  if (s < 0) {
    LogWarn("Animator on '" + GetObject().name + "': no state '" + stateName + "'");
    return false;
  }
  // Cancels a running crossfade. Playing the state that is already current restarts it from 0.
  next_ = {};
  Enter(current_, s);
  return true;
}

bool Animator::IsInState(const std::string& stateName) const {
  // After a controller change and before the rebind, current_ still indexes the old controller's
  // states, so the answer is no.
  if (!bound_ || bound_ != controller.get() || current_.state < 0) return false;
  return bound_->states[current_.state].name == stateName;
}

std::string Animator::CurrentStateName() const {
  if (!bound_ || bound_ != controller.get() || current_.state < 0) return "";
  return bound_->states[current_.state].name;
}

float Animator::StateLength(int state) const {
  const AnimationClip* clip = bound_->states[state].clip.get();
  // A state without a clip, or with one of zero length, counts as 1 s long, which keeps the
  // divisions by this value defined.
  return clip && clip->length > 0.0f ? clip->length : 1.0f;
}

bool Animator::StateLoops(int state) const { return bound_->states[state].loop; }

float Animator::NormalizedTime() const {
  if (!bound_ || bound_ != controller.get() || current_.state < 0) return 0.0f;
  // Not wrapped on a loop: 3 s into a 2 s clip gives 1.5.
  return current_.time / StateLength(current_.state);
}

// ---- Transitions ----

bool Animator::Conditions(const AnimatorTransition& t) const {
  // An empty list passes, so such a transition depends on its exit time alone.
  for (const TransitionCondition& c : t.conditions) {
    const float v = values_[c.parameter];
    switch (c.mode) {
      case ConditionMode::If:
        if (v == 0.0f) return false;
        break;
      case ConditionMode::IfNot:
        if (v != 0.0f) return false;
        break;
      case ConditionMode::Greater:
        if (!(v > c.threshold)) return false;
        break;
      case ConditionMode::Less:
        if (!(v < c.threshold)) return false;
        break;
    }
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  if (!t.hasExitTime) return true;
  const float n = current_.time / StateLength(current_.state);
  // On a loop an exit time below 1 comes round every cycle.
  // The epsilon absorbs float drift of summed frame times (36 frames of 1/60 s is 0.6 s).
  constexpr float kSlack = 1e-4f;
  // With exit time 0.75 on a 2 s loop, 3.6 s is 1.8 cycles and passes with 0.8, while 4.2 s gives
  // 0.1 and waits. From 1 upward the exit time counts cycles since entry instead.
  if (StateLoops(current_.state) && t.exitTime < 1.0f)
    return n - std::floor(n) >= t.exitTime - kSlack;
  return n >= t.exitTime - kSlack;
}

void Animator::TryTransitions() {
  if (next_.state >= 0) return;  // crossfades are not interrupted
  const auto& all = bound_->transitions;
  // "Any state" transitions first, then the current state's, each in file order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : all) {
      if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
      if (pass == 0 && t.to == current_.state && !t.canTransitionToSelf) continue;
      if (!ExitTimeReached(t) || !Conditions(t)) continue;
      StartTransition(t);
      return;
    }
  }
}

void Animator::StartTransition(const AnimatorTransition& t) {
  // Only the transition that starts uses up its triggers. One set during a crossfade, or while
  // another condition fails, stays set until it is used or reset.
  for (const TransitionCondition& c : t.conditions)
    if (bound_->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter] = 0;
  if (t.duration <= 0.0f) {
    Enter(current_, t.to);
    return;
  }
  Enter(next_, t.to);
  blendTime_ = 0.0f;
  blendDuration_ = t.duration;
}

// ---- Time and events ----

bool Animator::FireEvents(Playing& p, float from, float to) {
  const AnimationClip* clip = bound_->states[p.state].clip.get();
  if (!clip || clip->events.empty()) {
    p.time = to;
    return true;
  }
  const float length = clip->length;
  const bool loop = StateLoops(p.state) && length > 0.0f;
  // Copies are taken because handlers can replace p while the loop runs; the marks in p are
  // cleared so they count for this step only.
  const uint64_t serial = playSerial_;
  const int halted = p.haltedAfter;
  const bool fresh = p.fresh;
  p.haltedAfter = -1;
  p.fresh = false;

  // On a 1.5 s loop a step from 1.4 to 1.6 covers cycles 0 and 1: an event at 1.45 fires first,
  // then one at 0.05, which falls at 1.55.
  const int firstCycle = loop ? static_cast<int>(std::floor(from / length)) : 0;
  const int lastCycle =
      loop ? std::min(static_cast<int>(std::floor(to / length)), firstCycle + kMaxLoopsPerStep) : 0;
  for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
    for (size_t j = 0; j < clip->events.size(); ++j) {
      const AnimationEvent& e = clip->events[j];
      const float t = loop ? cycle * length + e.time : e.time;
      // An event exactly at the start was fired by the step that ended there. The exceptions are a
      // state just entered, whose events at 0 are still due, and a halted step, where events after
      // the halting one at the same time are still due.
      const bool after =
          t > from || (t == from && (fresh || (halted >= 0 && static_cast<int>(j) > halted)));
      if (!after || t > to || (!loop && t > length)) continue;

      bool received = false;
      Object& self = GetObject();
      p.time = t;  // handlers that ask see the event's own moment
      // A handler may add components, so the size is read again each round. The loop goes on after
      // a hit, so several components can answer one event.
      for (size_t k = 0; k < self.Components().size(); ++k) {
        Component* c = self.Components()[k].get();
        if (c->IsDestroying()) continue;
        const TypeInfo* type = c->Type() ? c->Type() : TypeRegistry::Get().Find(typeid(*c));
        const MethodInfo* method = type ? type->FindMethod(e.method) : nullptr;
        if (!method) continue;
        received = true;
        method->call(c);
      }
      if (!received && std::find(warned_.begin(), warned_.end(), e.method) == warned_.end()) {
        warned_.push_back(e.method);
        LogWarn("Animator on '" + self.name + "': no component answers event '" + e.method + "'");
      }
      // Leaves before touching p, which may already hold the new state and its fresh clock.
      if (serial != playSerial_) return false;  // Play or a new state: this step is over
      if (speed <= 0.0f || !IsActiveAndEnabled() || GetObject().IsDestroying()) {
        // Stopped by the event itself (a freeze, a death): hold exactly here.
        p.time = t;
        // Remembers which event stopped playback, so on resuming it does not fire again but a
        // later one at the same time does.
        p.haltedAfter = static_cast<int>(j);
        return false;
      }
    }
  }
  p.time = to;
  return true;
}

bool Animator::Step(Playing& p, float dt) {
  const float stateSpeed = std::max(0.0f, bound_->states[p.state].speed);
  const float from = p.time;
  const float to = from + dt * stateSpeed;
  // A state just entered goes on even at state speed 0, so its events at time 0 are not lost.
  if (to <= from && !p.fresh) return true;
  return FireEvents(p, from, to);
}

void Animator::Advance(float gameDeltaTime) {
  if (!EnsureBound()) return;
  const float step = gameDeltaTime * speed;
  if (step > 0.0f) {
    TryTransitions();
    // Taken after TryTransitions, which raises the number itself when it starts one; from here on
    // a change means a handler switched states.
    const uint64_t serial = playSerial_;
    bool go = Step(current_, step);
    if (go && serial == playSerial_ && next_.state >= 0) go = Step(next_, step);
    if (go && serial == playSerial_ && next_.state >= 0) {
      // The fade follows the animator's speed but not the states' own: 0.2 s takes 0.1 s of game
      // time at speed 2.
      blendTime_ += step;
      if (blendTime_ >= blendDuration_) {
        // The incoming state keeps the clock it gained during the fade, so its motion runs on
        // without a jump.
        current_ = next_;
        next_ = {};
      }
    }
  }
  // Also reached with a step of 0, so a state started by Play during a freeze still shows its
  // first pose.
  WritePose();
}

// ---- Pose ----

void Animator::SamplePose(const Playing& p, std::vector<BonePose>& pose) const {
  const AnimationClip* clip = bound_->states[p.state].clip.get();
  if (!clip) return;
  float t = p.time;
  // 3.5 s into a 2 s loop samples 1.5; without looping the last pose is held.
  if (clip->length > 0.0f)
    t = StateLoops(p.state) ? std::fmod(t, clip->length) : std::min(t, clip->length);
  const std::vector<int>& map = trackBone_[p.state];
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] >= 0) clip->SampleTrack(i, t, pose[map[i]]);
}

void Animator::WritePose() {
  // Starting from rest returns bones the state does not animate to their rest pose, not to what
  // the last state left.
  for (size_t i = 0; i < bones_.size(); ++i) poseA_[i] = bones_[i].rest;
  SamplePose(current_, poseA_);
  if (next_.state >= 0) {
    for (size_t i = 0; i < bones_.size(); ++i) poseB_[i] = bones_[i].rest;
    SamplePose(next_, poseB_);
    const float w =
        blendDuration_ > 0.0f ? std::clamp(blendTime_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < bones_.size(); ++i) {
      poseA_[i].position = glm::mix(poseA_[i].position, poseB_[i].position, w);
      poseA_[i].rotation = glm::slerp(poseA_[i].rotation, poseB_[i].rotation, w);
      poseA_[i].scale = glm::mix(poseA_[i].scale, poseB_[i].scale, w);
    }
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    Object* o = bones_[i].object.Get();
    if (!o) continue;
    Transform& t = o->GetTransform();
    t.SetLocalPosition(poseA_[i].position);
    t.SetLocalRotation(poseA_[i].rotation);
    t.SetLocalScale(poseA_[i].scale);
  }
}

void AdvanceAnimators(World& world, float gameDeltaTime) {
  auto& all = Registry();
  bool dead = false;
  // Index loop: an event may add an animator (it wakes and joins the end of the list).
  for (size_t i = 0, n = all.size(); i < n && i < all.size(); ++i) {
    Animator* a = all[i].Get();
    if (!a) {
      dead = true;
      continue;
    }
    // The registry is shared by all worlds of the running context, so those of other worlds are
    // passed over.
    if (&a->GetWorld() != &world || !a->IsActiveAndEnabled() || a->IsDestroying()) continue;
    a->Advance(gameDeltaTime);
  }
  // Emptied entries are removed after the loop, because erasing inside it would shift the indices.
  if (dead)
    all.erase(std::remove_if(all.begin(), all.end(), [](const Ref<Animator>& r) { return !r; }),
              all.end());
}

}  // namespace engine::anim
