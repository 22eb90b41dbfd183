/*
 * Reaches the object through `collider`, which must not be null.
 */
#include "platform/physics/collision.h"

#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace engine {

Object& Collision::GetObject() const { return collider->GetObject(); }

}  // namespace engine
