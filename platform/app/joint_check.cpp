/*
 * Checks an object's joints and reports the first problem by component and field.
 * CheckObjectContent runs the asset check before it.
 */
#include "platform/app/joint_check.h"

#include <string>

#include "platform/app/asset_check.h"
#include "platform/content/content.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"
#include "platform/physics/joint.h"

namespace engine {

bool CheckObjectJoints(Object& object, ContentError& error) {
  for (const auto& component : object.Components()) {
    const auto* joint = dynamic_cast<const Joint*>(component.get());
    if (!joint) continue;
    const Joint::Problem problem = joint->Check();
    // A null `field` means the joint has no problem.
    if (!problem.field) continue;
    error.place = std::string(joint->Type() ? joint->Type()->name : "Joint") + "." + problem.field;
    error.expected = problem.expected;
    return false;
  }
  return true;
}

bool CheckObjectContent(Object& object, ContentError& error) {
  // The && stops at a failed asset check, so the joint check cannot overwrite its `error`.
  return CheckObjectAssets(object, error) && CheckObjectJoints(object, error);
}

}  // namespace engine
