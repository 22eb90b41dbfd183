/*
 * Changes an object's own state first and then tells its World: the flag is stored before
 * OnActiveChanged, and a component has its owner and its place in the list before
 * OnComponentAdded.
 */
#include "platform/core/object.h"

#include "platform/core/world.h"

namespace engine {

Object::Object(World& world) : world_(&world), transform_(*this) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActiveChanged(*this);
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAdded(*this, *c);
  return c;
}

void Object::OnParentChanged() { world_->OnActiveChanged(*this); }

}  // namespace engine
