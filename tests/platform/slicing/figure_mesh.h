#pragma once
// A glTF character as a static mesh in its bind pose: what a baked character looks like to the
// slicer.

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/mesh.h"

namespace engine::slicing::testing {

/// Loads every primitive of the first mesh, one sub-mesh each; empty mesh on failure.
inline Mesh LoadFigure(const std::string& path) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  Mesh m;
  if (!loader.LoadASCIIFromFile(&model, &err, &warn, path) || model.meshes.empty()) return m;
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
  for (const tinygltf::Primitive& prim : model.meshes[0].primitives) {
    const uint32_t base = uint32_t(m.positions.size());
    std::vector<glm::vec3> positions, normals;
    read(prim.attributes.at("POSITION"), positions);
    if (prim.attributes.count("NORMAL")) read(prim.attributes.at("NORMAL"), normals);
    normals.resize(positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    m.positions.insert(m.positions.end(), positions.begin(), positions.end());
    m.normals.insert(m.normals.end(), normals.begin(), normals.end());
    std::vector<uint32_t> indices;
    const tinygltf::Accessor& idx = model.accessors[prim.indices];
    if (idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::vector<uint16_t> shorts;
      read(prim.indices, shorts);
      indices.assign(shorts.begin(), shorts.end());
    } else {
      read(prim.indices, indices);
    }
    for (uint32_t& i : indices) i += base;
    m.subMeshes.emplace_back().indices = std::move(indices);
  }
  m.name = "figure";
  m.RecalculateBounds();
  return m;
}

/// The game's own generated enemy in its bind pose: what a baked character is to the slicer.
inline Mesh GeneratedFigure() {
  return LoadFigure(std::string(KESTRUNE_SOURCE_DIR) + "/content/models/enemy.gltf");
}

}  // namespace engine::slicing::testing
