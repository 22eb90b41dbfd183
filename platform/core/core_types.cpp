/*
 * Registers the mesh filter and its mesh field with their descriptions; the builder chain ends in
 * Register().
 */
#include "platform/core/mesh.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/reflection.h"

namespace engine {

void RegisterCoreTypes() {
  TypeBuilder<MeshFilter>("MeshFilter",
                          "Holds the object's mesh for renderers, colliders and cuts.")
      .Field("mesh", &MeshFilter::mesh, "Mesh asset: a model's mesh or a built-in shape.")
      .Register();
}

}  // namespace engine
