/*
 * Out-of-line parts of the component base: lookups go through the owning object to its world and
 * context, so the object must be set first. A changed enabled flag is stored before the world is
 * told.
 */
#include "platform/core/component.h"

#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace engine {

Transform& Component::GetTransform() const { return object_->GetTransform(); }
World& Component::GetWorld() const { return object_->GetWorld(); }
EngineContext& Component::Context() const { return object_->GetWorld().Context(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->GetWorld().OnEnabledChanged(*this);
}

// A component with no object yet counts as inactive.
bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->ActiveInHierarchy();
}

std::string Component::ToString() const {
  std::string cls = type_ ? type_->name : TypeNameOf(typeid(*this));
  return object_->name + " (" + cls + ")";
}

}  // namespace engine
