/*
 * Turns a Model held in memory into one self-contained glTF JSON document. WriteGltf handles the
 * nodes first, then geometry, the skin and the clips, mirroring positions, normals and rotations
 * as it goes. Numeric arrays pass through one Packer, whose bytes, views and accessors grow
 * together and whose returned index is what the JSON refers to. The packed data is copied into the
 * document last, so nothing may be packed after that point.
 */
#include "tools/chargen/gltf_writer.h"

#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace chargen {
namespace {

using nlohmann::json;

glm::vec3 Mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// A reflection in x keeps turns about x and reverses those about y and z. For example, 90 degrees
// about y has w = 0.707 and y = 0.707; y becomes -0.707, a turn of -90 degrees.
glm::quat Mirror(const glm::quat& q) { return glm::quat(q.w, q.x, -q.y, -q.z); }

// Packs three bytes into four characters and pads the last group with '='. The single byte 0x4D
// gives v = 0x4D0000, so the sextets are 19 and 16 and the text is "TQ==".
std::string Base64(const std::vector<uint8_t>& data) {
  static const char* kTable = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t v = data[i] << 16;
    if (i + 1 < data.size()) v |= data[i + 1] << 8;
    if (i + 2 < data.size()) v |= data[i + 2];
    out += kTable[(v >> 18) & 63];
    out += kTable[(v >> 12) & 63];
    out += i + 1 < data.size() ? kTable[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kTable[v & 63] : '=';
  }
  return out;
}

// Buffer, views and accessors, appended as they are written.
class Packer {
 public:
  json views = json::array();
  json accessors = json::array();
  std::vector<uint8_t> bytes;

  // Returns the accessor's index. `count` is the number of elements, not floats: 24 vertices as
  // VEC3 have comps 3 and take 24 * 3 * 4 = 288 bytes.
  int Floats(const float* data, size_t count, const char* type, int comps, bool minMax,
             int target = 0) {
    const int view = View(data, count * comps * 4, target);
    json a = {{"bufferView", view}, {"componentType", 5126}, {"count", count}, {"type", type}};
    if (minMax && count > 0) {
      // Bounds are kept per component and seeded from the first element, which is why an empty
      // array gets none. glTF requires them for positions and for key times.
      std::vector<float> lo(data, data + comps), hi(data, data + comps);
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < comps; ++c) {
          lo[c] = std::min(lo[c], data[i * comps + c]);
          hi[c] = std::max(hi[c], data[i * comps + c]);
        }
      a["min"] = lo;
      a["max"] = hi;
    }
    accessors.push_back(a);
    return static_cast<int>(accessors.size()) - 1;
  }
  int Shorts(const uint16_t* data, size_t count, const char* type, int comps, int target) {
    const int view = View(data, count * comps * 2, target);
    accessors.push_back(
        {{"bufferView", view}, {"componentType", 5123}, {"count", count}, {"type", type}});
    return static_cast<int>(accessors.size()) - 1;
  }

 private:
  // Pads to a multiple of four before appending, because float data has to start on such an
  // offset. Three indices take 6 bytes, so the next view starts at 8; the padding belongs to no
  // view.
  int View(const void* data, size_t size, int target) {
    while (bytes.size() % 4) bytes.push_back(0);
    const size_t offset = bytes.size();
    bytes.resize(offset + size);
    std::memcpy(bytes.data() + offset, data, size);
    json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}};
    if (target) v["target"] = target;
    views.push_back(v);
    return static_cast<int>(views.size()) - 1;
  }
};

}  // namespace

bool WriteGltf(const Model& model, const std::string& path) {
  Packer pack;
  json nodes = json::array();
  std::vector<std::vector<int>> children(model.nodes.size());
  for (size_t i = 0; i < model.nodes.size(); ++i)
    if (model.nodes[i].parent >= 0) children[model.nodes[i].parent].push_back(static_cast<int>(i));

  // Bind pose in glTF space, for the inverse bind matrices.
  std::vector<glm::mat4> world(model.nodes.size());
  // A parent has to come before its children in model.nodes, since world[n.parent] is read here
  // and must already be computed.
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const Node& n = model.nodes[i];
    const glm::mat4 local =
        glm::translate(glm::mat4(1.0f), Mirror(n.position)) * glm::mat4_cast(Mirror(n.rotation));
    world[i] = n.parent >= 0 ? world[n.parent] * local : local;
    json j = {{"name", n.name}};
    if (n.position != glm::vec3(0.0f)) {
      const glm::vec3 t = Mirror(n.position);
      j["translation"] = {t.x, t.y, t.z};
    }
    if (n.rotation != glm::quat(1, 0, 0, 0)) {
      const glm::quat q = Mirror(n.rotation);
      j["rotation"] = {q.x, q.y, q.z, q.w};
    }
    if (!children[i].empty()) j["children"] = children[i];
    nodes.push_back(j);
  }

  json materials = json::array();
  json primitives = json::array();
  for (const Primitive& p : model.primitives) {
    std::vector<glm::vec3> pos, nrm;
    for (const glm::vec3& v : p.positions) pos.push_back(Mirror(v));
    for (const glm::vec3& v : p.normals) nrm.push_back(Mirror(v));
    std::vector<uint16_t> idx = p.indices;
    // Mirroring turns the triangles inside out; swapping two corners, 0,1,2 into 0,2,1, makes
    // their front sides face outward again.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
    // Taking the address of the first element needs at least one position and one normal in each
    // primitive.
    json attributes = {{"POSITION", pack.Floats(&pos[0].x, pos.size(), "VEC3", 3, true, 34962)},
                       {"NORMAL", pack.Floats(&nrm[0].x, nrm.size(), "VEC3", 3, false, 34962)}};
    if (!p.joints.empty()) {
      std::vector<uint16_t> joints;
      std::vector<float> weights;
      // glTF wants four joints per vertex, so the single joint is padded with three of zero
      // weight. The numbers index model.joints, not model.nodes.
      for (uint16_t j : p.joints) {
        joints.insert(joints.end(), {j, 0, 0, 0});
        weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
      }
      attributes["JOINTS_0"] = pack.Shorts(joints.data(), p.joints.size(), "VEC4", 4, 34962);
      attributes["WEIGHTS_0"] =
          pack.Floats(weights.data(), p.joints.size(), "VEC4", 4, false, 34962);
    }
    materials.push_back({{"name", p.material},
                         {"pbrMetallicRoughness",
                          {{"baseColorFactor", {p.color.r, p.color.g, p.color.b, p.color.a}},
                           {"metallicFactor", 0.0},
                           {"roughnessFactor", 1.0}}}});
    primitives.push_back({{"attributes", attributes},
                          {"indices", pack.Shorts(idx.data(), idx.size(), "SCALAR", 1, 34963)},
                          {"material", materials.size() - 1},
                          {"mode", 4}});
  }
  json doc = {{"asset", {{"version", "2.0"}, {"generator", "kestrune_chargen"}}},
              {"scene", 0},
              {"scenes", {{{"nodes", {0}}}}},
              {"materials", materials},
              {"meshes", {{{"name", model.name}, {"primitives", primitives}}}}};
  // Must happen before `nodes` is copied into the document. meshNode has to name an existing node,
  // which its default of -1 does not.
  nodes[model.meshNode]["mesh"] = 0;

  if (!model.joints.empty()) {
    std::vector<float> ibm;
    for (int j : model.joints) {
      // Vertices are stored at their bind-pose place in the model, and this matrix takes them into
      // the joint's own space: an unrotated joint at height 0.95 gets a translation of -0.95.
      const glm::mat4 inv = glm::inverse(world[j]);
      ibm.insert(ibm.end(), &inv[0][0], &inv[0][0] + 16);
    }
    nodes[model.meshNode]["skin"] = 0;
    doc["skins"] = {
        {{"name", model.name + "Skin"},
         {"joints", model.joints},
         {"skeleton", model.joints[0]},
         {"inverseBindMatrices", pack.Floats(ibm.data(), model.joints.size(), "MAT4", 16, false)}}};
  }
  json animations = json::array();
  for (const Clip& clip : model.clips) {
    json samplers = json::array(), channels = json::array();
    for (const Track& t : clip.tracks) {
      std::vector<float> times, values;
      for (const Key& k : t.keys) {
        // Times and values stay parallel, one time and four floats per key, in the order of the
        // keys, which has to be ascending.
        times.push_back(k.time);
        const glm::quat q = Mirror(k.rotation);
        values.insert(values.end(), {q.x, q.y, q.z, q.w});
      }
      const int in = pack.Floats(times.data(), times.size(), "SCALAR", 1, true);
      const int out = pack.Floats(values.data(), t.keys.size(), "VEC4", 4, false);
      samplers.push_back({{"input", in}, {"output", out}, {"interpolation", "LINEAR"}});
      channels.push_back(
          {{"sampler", samplers.size() - 1}, {"target", {{"node", t.node}, {"path", "rotation"}}}});
    }
    json anim = {{"name", clip.name}, {"samplers", samplers}, {"channels", channels}};
    if (!clip.events.empty()) {
      json events = json::array();
      for (const Event& e : clip.events) events.push_back({{"time", e.time}, {"method", e.method}});
      anim["extras"] = {{"events", events}};
    }
    animations.push_back(anim);
  }
  // An empty array is not valid glTF, so a model without clips gets no such property.
  if (!animations.empty()) doc["animations"] = animations;
  doc["nodes"] = nodes;
  doc["bufferViews"] = pack.views;
  doc["accessors"] = pack.accessors;
  doc["buffers"] = {{{"byteLength", pack.bytes.size()},
                     {"uri", "data:application/octet-stream;base64," + Base64(pack.bytes)}}};
  std::ofstream out(path);
  if (!out) return false;
  out << doc.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace chargen
