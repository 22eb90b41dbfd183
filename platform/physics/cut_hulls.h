#pragma once
// The convex colliders of cut pieces. A half's own mesh has thousands of vertices; the hull of
// the mesh it was cut from has a couple of dozen. Clipping that hull by the cutting plane
// gives the half's hull at a tiny fraction of the cost of reducing the half's mesh, and the
// halves of a half inherit in turn.

#include <glm/glm.hpp>

#include "platform/core/mesh_ptr.h"

namespace engine::physics {

/// Records the hulls of `lower` and `upper`, cut from `source` by the plane n . x = w in the
/// source's mesh space (the halves share it): `lower` is the side n . x <= w. A convex
/// MeshCollider using either mesh then takes that hull. Does nothing for a null mesh or a hull
/// that degenerates (the collider reduces its own mesh then, as for any mesh).
void InheritCutHulls(const MeshPtr& source, const glm::vec3& n, float w, const MeshPtr& lower,
                     const MeshPtr& upper);

/// Drops every recorded hull (tests).
void ClearHullCache();

}  // namespace engine::physics
