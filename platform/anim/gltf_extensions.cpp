/*
 * Decides whether a glTF file's required extensions can be read, and corrects the accessor layout
 * of decoded Draco meshes. The name check needs only the list of extensions, while the correction
 * changes the loaded model in place and has to run before its accessors are read. Both report
 * through a string that is empty on success.
 */
#include "platform/anim/gltf_extensions.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace engine::anim {
namespace {

// Draco meshes are decoded by the loader. The others change only how a material looks, which
// the importer does not read beyond the base colour, so the mesh stays right without them.
constexpr std::array<std::string_view, 5> kSupported = {
    "KHR_draco_mesh_compression", "KHR_materials_unlit", "KHR_materials_emissive_strength",
    "KHR_texture_transform", "KHR_mesh_quantization"};

}  // namespace

bool IsSupportedRequiredExtension(const std::string& name) {
  return std::find(kSupported.begin(), kSupported.end(), name) != kSupported.end();
}

std::string UnsupportedRequiredExtensions(const std::vector<std::string>& required) {
  std::string names;
  int count = 0;
  for (const std::string& name : required) {
    if (IsSupportedRequiredExtension(name)) continue;
    // The first name opens with a quote and later ones with a comma and a quote, so two names come
    // out as "A", "B".
    names += (count++ ? ", \"" : "\"") + name + "\"";
  }
  if (count == 0) return {};
  return std::string(count == 1 ? "needs the glTF extension " : "needs the glTF extensions ") +
         names + ", which this importer does not read";
}

std::string SettleDracoPrimitives(tinygltf::Model& model) {
  for (size_t m = 0; m < model.meshes.size(); ++m) {
    for (const tinygltf::Primitive& p : model.meshes[m].primitives) {
      auto draco = p.extensions.find("KHR_draco_mesh_compression");
      if (draco == p.extensions.end()) continue;
      std::vector<int> decoded;
      // Gathers the accessors whose data came from Draco: the indices and those attributes that
      // the extension names. Other attributes of the primitive keep their layout.
      if (p.indices >= 0) decoded.push_back(p.indices);
      const tinygltf::Value& names = draco->second.Get("attributes");
      if (names.IsObject()) {
        for (const std::string& name : names.Keys()) {
          auto it = p.attributes.find(name);
          if (it != p.attributes.end()) decoded.push_back(it->second);
        }
      }
      for (int a : decoded) {
        if (a < 0 || a >= static_cast<int>(model.accessors.size())) continue;  // checked later
        const int view = model.accessors[a].bufferView;
        if (view < 0 || view >= static_cast<int>(model.bufferViews.size())) {
          return "the Draco-compressed data of mesh " + std::to_string(m) + " could not be decoded";
        }
        // Readers add both offsets to find the data, so both go to zero. A stride of zero makes
        // tinygltf's ByteStride return the packed element size, 12 bytes for three floats.
        model.accessors[a].byteOffset = 0;
        model.bufferViews[view].byteOffset = 0;
        model.bufferViews[view].byteStride = 0;
      }
    }
  }
  return {};
}

}  // namespace engine::anim
