#pragma once
// Convex hulls with a bounded vertex count, for the colliders of cut pieces.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine::slicing {

/// A closed convex triangle mesh: 3 indices per triangle, counter-clockwise seen from outside.
struct Hull {
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
};

/// Convex hull of `points` with at most `maxVertices` vertices. [Limit: maxVertices >= 4]
/// Points are added farthest first; when the bound stops that early the hull is grown about
/// its centroid until it holds every point, so a collider never sits inside its mesh.
/// Returns false (and empties `out`) for fewer than 4 points, points that span no volume, or
/// NaN/infinite points (one log line).
bool ConvexHull(std::span<const glm::vec3> points, int maxVertices, Hull& out);

}  // namespace engine::slicing
