/*
 * Makes the two animation components known to the type registry, with their fields bound to text
 * names by member pointer. Each type is looked up first and built only when absent, so a repeated
 * call adds nothing. The two checks are separate, so one type being present does not keep the
 * other from being added.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animator.h"
#include "platform/core/mesh.h"
#include "platform/core/reflection.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine::anim {

void RegisterAnimTypes() {
  auto& registry = TypeRegistry::Get();
  if (!registry.Find(typeid(Animator))) {
    TypeBuilder<Animator>("Animator",
                          "Plays an animator controller on the bones below this object.")
        .Field("controller", &Animator::controller,
               "The state machine: an asset of content/controllers/*.json.")
        .Field("speed", &Animator::speed, "Playback speed; 0 freezes the pose. [>= 0]")
        .Register();
  }
  // Joint order matters across these fields: bones follows the mesh's joint order, and
  // inverseBindMatrices holds one matrix per bone, so reordering one list means reordering the
  // other.
  if (!registry.Find(typeid(SkinnedMeshRenderer))) {
    TypeBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer",
                                     "Draws a mesh deformed by the bones below the character.")
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh, "Bind-pose mesh with its skin.")
        .Field("materials", &SkinnedMeshRenderer::materials, "One material per sub-mesh.")
        .Field("bones", &SkinnedMeshRenderer::bones, "Joint objects, in the mesh's joint order.")
        .Field("inverseBindMatrices", &SkinnedMeshRenderer::inverseBindMatrices,
               "Mesh space to bone space at bind time, one per bone.")
        .Field("rootBone", &SkinnedMeshRenderer::rootBone, "Top joint of the skeleton.")
        .Register();
  }
}

}  // namespace engine::anim
