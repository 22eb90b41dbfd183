#pragma once
// The shared mesh handle, for headers that hold or pass a mesh without reading it; code that
// reads or builds one includes platform/core/mesh.h.

#include <memory>

namespace engine {

struct Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
