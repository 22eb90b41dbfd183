#pragma once
// Registers the animation module's components (Animator, SkinnedMeshRenderer) with the type
// registry, so content files and Instantiate can make and copy them. Call once at start-up.

namespace engine::anim {
void RegisterAnimTypes();
}  // namespace engine::anim
