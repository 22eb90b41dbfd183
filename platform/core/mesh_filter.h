#pragma once
// Holds the mesh of an object. Renderers draw it, colliders and the slicer read it.

#include "platform/core/component.h"
#include "platform/core/mesh_ptr.h"

namespace engine {

class MeshFilter : public Component {
 public:
  /// The mesh asset; shared between copies of a template until someone replaces it.
  MeshPtr mesh;
};

void RegisterCoreTypes();

}  // namespace engine
