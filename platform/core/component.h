#pragma once
// Base of every behaviour attached to an object. Override only the hooks you need; the
// world calls them in the frame order written in platform/app/frame_loop.h.
//
// Lifecycle: Awake when the object first becomes active (at once inside AddComponent or
// Instantiate for an active object), OnEnable right after it and at every later activation,
// Start once before the first FixedUpdate/Update, OnDisable at every deactivation, OnDestroy
// at the end of the frame in which the component or its object was destroyed. Hooks of one
// phase run in creation order.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/trackable.h"

namespace engine {

class Object;
class Transform;
class World;
class EngineContext;
struct TypeInfo;
struct Collision;
class Collider;

class Component : public Trackable {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  /// The engine context of its world: the services the component runs with.
  EngineContext& Context() const;

  bool Enabled() const { return enabled_; }
  /// Runs OnEnable/OnDisable when the object is active.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroying() const { return destroying_; }

  /// The registered type description, or null for an unregistered class.
  const TypeInfo* Type() const { return type_; }
  /// "ObjectName (ClassName)".
  std::string ToString() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class Object;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool enableNotified_ = false;  // OnEnable ran without a matching OnDisable
  size_t slot_ = 0;              // index in the world's component list
  uint64_t serial_ = 0;          // creation order among tracked components; 0 untracked
};

}  // namespace engine
