#pragma once
// The rigged figure from the shared glTF test data as a static mesh in its bind pose: what a
// baked character looks like to the slicer.

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/mesh.h"

namespace engine::slicing::testing {

/// Loads the first primitive of the first mesh; empty mesh on failure.
inline Mesh LoadFigure(const std::string& path) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  Mesh m;
  if (!loader.LoadASCIIFromFile(&model, &err, &warn, path) || model.meshes.empty()) return m;
  const tinygltf::Primitive& prim = model.meshes[0].primitives[0];
  auto read = [&model](int accessorIndex, auto& out) {
    const tinygltf::Accessor& acc = model.accessors[accessorIndex];
    const tinygltf::BufferView& view = model.bufferViews[acc.bufferView];
    const unsigned char* data =
        model.buffers[view.buffer].data.data() + view.byteOffset + acc.byteOffset;
    using T = typename std::decay_t<decltype(out)>::value_type;
    size_t stride = view.byteStride ? view.byteStride : sizeof(T);
    out.resize(acc.count);
    for (size_t i = 0; i < acc.count; ++i) std::memcpy(&out[i], data + i * stride, sizeof(T));
  };
  read(prim.attributes.at("POSITION"), m.positions);
  if (prim.attributes.count("NORMAL")) read(prim.attributes.at("NORMAL"), m.normals);
  m.subMeshes.resize(1);
  const tinygltf::Accessor& idx = model.accessors[prim.indices];
  if (idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
    std::vector<uint16_t> shorts;
    read(prim.indices, shorts);
    m.subMeshes[0].indices.assign(shorts.begin(), shorts.end());
  } else {
    read(prim.indices, m.subMeshes[0].indices);
  }
  m.name = "figure";
  m.RecalculateBounds();
  return m;
}

}  // namespace engine::slicing::testing
