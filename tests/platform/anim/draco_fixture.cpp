/*
 * Loads a glTF, encodes its triangle primitives one at a time with Draco and writes the result to
 * a new file. For each primitive the attributes are copied point by point into a draco::Mesh, the
 * faces are added, and the encoded stream goes to the end of one shared buffer behind a view of
 * its own. The accessors lose their data only after that, because Element and Index read through
 * them while the mesh is built. Failures come back as text, and an encoding failure returns before
 * anything is written.
 */
#include "tests/platform/anim/draco_fixture.h"

#include <draco/compression/encode.h>
#include <draco/mesh/mesh.h>
#include <tiny_gltf.h>

#include <cstring>
#include <map>
#include <vector>

namespace engine::anim::testing {
namespace {

draco::DataType DracoType(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return draco::DT_INT8;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return draco::DT_UINT8;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return draco::DT_INT16;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return draco::DT_UINT16;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return draco::DT_UINT32;
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return draco::DT_FLOAT32;
    default:
      return draco::DT_INVALID;
  }
}

draco::GeometryAttribute::Type DracoSemantic(const std::string& name) {
  if (name == "POSITION") return draco::GeometryAttribute::POSITION;
  if (name == "NORMAL") return draco::GeometryAttribute::NORMAL;
  // Searching from position 0 can match only at the start, so this is a prefix test: TEXCOORD_0
  // and TEXCOORD_1 both give TEX_COORD.
  if (name.rfind("TEXCOORD_", 0) == 0) return draco::GeometryAttribute::TEX_COORD;
  if (name.rfind("COLOR_", 0) == 0) return draco::GeometryAttribute::COLOR;
  return draco::GeometryAttribute::GENERIC;  // joints, weights
}

/// Start of element `i` of an accessor, or null when it does not fit its buffer.
const unsigned char* Element(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i) {
  if (a.bufferView < 0) return nullptr;
  const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
  const size_t size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(a.componentType)) *
                      tinygltf::GetNumComponentsInType(a.type);
  // A stride of 0 means tightly packed, so the step is the element's own size. For a float VEC3
  // that is 4 * 3 = 12 bytes, and element 2 starts 24 bytes past the two offsets.
  const size_t stride = v.byteStride ? v.byteStride : size;
  const size_t at = v.byteOffset + a.byteOffset + i * stride;
  // The limit is the end of the whole buffer, not of the view; an element that ends exactly there
  // still fits.
  if (at + size > m.buffers[v.buffer].data.size()) return nullptr;
  return m.buffers[v.buffer].data.data() + at;
}

// Widens an index to 32 bits. The wider types go through memcpy because their bytes need not be
// aligned.
uint32_t Index(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i) {
  const unsigned char* p = Element(m, a, i);
  if (!p) return 0;
  switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return *p;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

}  // namespace

std::string WriteDracoCopy(const std::string& from, const std::string& to) {
  tinygltf::TinyGLTF io;
  tinygltf::Model model;
  std::string err, warn;
  if (!io.LoadASCIIFromFile(&model, &err, &warn, from)) return "cannot read " + from + ": " + err;

  // The compressed streams go into one new buffer; the old views stay for what still uses them.
  const int buffer = static_cast<int>(model.buffers.size());
  model.buffers.emplace_back();
  for (tinygltf::Mesh& mesh : model.meshes) {
    for (tinygltf::Primitive& p : mesh.primitives) {
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
      // POSITION sets the number of points; an attribute with another count is refused below.
      const size_t count = model.accessors[p.attributes.at("POSITION")].count;
      draco::Mesh dm;
      dm.set_num_points(static_cast<uint32_t>(count));
      tinygltf::Value::Object ids;
      for (const auto& [name, index] : p.attributes) {
        const tinygltf::Accessor& a = model.accessors[index];
        const draco::DataType type = DracoType(a.componentType);
        if (type == draco::DT_INVALID || a.count != count) return name + ": cannot encode";
        const int comps = tinygltf::GetNumComponentsInType(a.type);
        const int size = tinygltf::GetComponentSizeInBytes(a.componentType) * comps;
        draco::GeometryAttribute ga;
        ga.Init(DracoSemantic(name), nullptr, static_cast<int8_t>(comps), type, a.normalized, size,
                0);
        // `true` asks for an identity mapping, where point i uses value i. That lets the glTF
        // indices serve as Draco point indices without translation.
        const int id = dm.AddAttribute(ga, true, static_cast<uint32_t>(count));
        draco::PointAttribute* pa = dm.attribute(id);
        for (size_t i = 0; i < count; ++i) {
          const unsigned char* e = Element(model, a, i);
          if (!e) return name + ": accessor overruns its buffer";
          pa->SetAttributeValue(draco::AttributeValueIndex(static_cast<uint32_t>(i)), e);
        }
        // The extension finds an attribute by its unique id, so two that share a semantic, such as
        // joints and weights, stay apart.
        ids[name] = tinygltf::Value(static_cast<int>(pa->unique_id()));
      }
      if (p.indices >= 0) {
        const tinygltf::Accessor& a = model.accessors[p.indices];
        // Only whole triangles pass: with 7 indices the loop runs at 0 and 3 and leaves the last
        // index out.
        for (size_t t = 0; t + 2 < a.count; t += 3) {
          dm.AddFace({draco::PointIndex(Index(model, a, t)),
                      draco::PointIndex(Index(model, a, t + 1)),
                      draco::PointIndex(Index(model, a, t + 2))});
        }
      } else {
        for (uint32_t t = 0; t + 2 < count; t += 3) {
          dm.AddFace({draco::PointIndex(t), draco::PointIndex(t + 1), draco::PointIndex(t + 2)});
        }
      }

      // Edgebreaker, as exporters use; no quantisation, so the values come back exactly (the
      // points may come back in another order).
      draco::Encoder encoder;
      encoder.SetEncodingMethod(draco::MESH_EDGEBREAKER_ENCODING);
      draco::EncoderBuffer encoded;
      const draco::Status status = encoder.EncodeMeshToBuffer(dm, &encoded);
      if (!status.ok()) return std::string("draco: ") + status.error_msg();

      std::vector<unsigned char>& data = model.buffers[buffer].data;
      while (data.size() % 4) data.push_back(0);
      tinygltf::BufferView view;
      view.buffer = buffer;
      // Read after the padding and before the insert, so it is where this stream begins: a buffer
      // of 10 bytes is padded to 12 and the view starts at 12.
      view.byteOffset = data.size();
      view.byteLength = encoded.size();
      data.insert(data.end(), encoded.data(), encoded.data() + encoded.size());
      model.bufferViews.push_back(view);

      // The accessors keep their type and count and lose their data: the extension holds it.
      for (const auto& [name, index] : p.attributes) {
        model.accessors[index].bufferView = -1;
        model.accessors[index].byteOffset = 0;
      }
      if (p.indices >= 0) {
        model.accessors[p.indices].bufferView = -1;
        model.accessors[p.indices].byteOffset = 0;
      }
      tinygltf::Value::Object ext;
      ext["bufferView"] = tinygltf::Value(static_cast<int>(model.bufferViews.size() - 1));
      ext["attributes"] = tinygltf::Value(ids);
      p.extensions["KHR_draco_mesh_compression"] = tinygltf::Value(ext);
    }
  }
  // Required as well as used, because the compressed accessors have no plain data left for a
  // reader without Draco to fall back on.
  for (auto* list : {&model.extensionsUsed, &model.extensionsRequired}) {
    list->push_back("KHR_draco_mesh_compression");
  }
  // The match is case-sensitive, and a name that is nothing but ".glb" is too short to count.
  const bool binary = to.size() > 4 && to.compare(to.size() - 4, 4, ".glb") == 0;
  if (!io.WriteGltfSceneToFile(&model, to, true, true, !binary, binary)) {
    return "cannot write " + to;
  }
  return {};
}

}  // namespace engine::anim::testing
