#pragma once
// Built-in shapes with normals and uvs, centred on the origin unless said otherwise. Content
// names them "builtin:cube" and so on. Each call makes a new mesh.

#include "platform/core/mesh_ptr.h"

namespace engine {

/// Cube of edge 1.
MeshPtr MakeCube();
/// UV sphere of diameter 1; `segments` around (>= 3), half as many rings.
MeshPtr MakeSphere(int segments = 16);
/// Capsule along y, height 2 and radius 0.5 (the hemispheres included).
MeshPtr MakeCapsule(int segments = 16);
/// Cylinder along y, height 2 and radius 0.5, with caps.
MeshPtr MakeCylinder(int segments = 16);
/// Plane in x/z facing +y, 10 x 10 units in `subdivisions` x `subdivisions` cells.
MeshPtr MakePlane(int subdivisions = 10);
/// Quad of 1 x 1 in x/y facing -z (toward a camera that looks along +z).
MeshPtr MakeQuad();

}  // namespace engine
