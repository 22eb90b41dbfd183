/*
 * Turns a glTF file into a ModelAsset and then into a hierarchy of prototype objects in a world.
 * ImportModel calls LoadModel, which checks and parses the file; ReadModel then copies nodes,
 * meshes, skins and clips out of tinygltf's model, mirroring x on the way. Accessor reads go
 * through one Reader, which checks their bounds and shares a single error string, so the earliest
 * fault is the one reported. Parsed models are cached by path and prototypes by world and path,
 * both in the running engine context, which both loading calls therefore need.
 */
#include "platform/anim/model_import.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/core/mesh.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <tiny_gltf.h>

#include <glm/gtx/matrix_decompose.hpp>

#include "platform/anim/draco_check.h"
#include "platform/anim/gltf_extensions.h"
#include "platform/core/engine_context.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/core/mesh_filter.h"
#include "platform/core/object.h"
#include "platform/core/printable.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace engine::anim {
namespace {

// ---- Files a model names (buffers, images) ----

// The loader reads them through these callbacks: only regular files at or below the model's
// folder, within the model size limit; the first one refused is remembered for the message.
struct ModelFolder {
  // LoadModel stores this in normalised form, because Inside compares it with normalised file
  // paths.
  std::filesystem::path folder;
  std::string refused;

  // Compares path text after resolving dots. With the folder "models/hero",
  // "models/hero/tex/a.bin" becomes "tex/a.bin" and passes, while "models/hero/../x.bin" becomes
  // "../x.bin" and is refused. An empty result means the two paths have no relation, such as one
  // absolute and one relative, and is refused too.
  bool Inside(const std::string& file) {
    const std::filesystem::path rel =
        std::filesystem::path(file).lexically_normal().lexically_relative(folder);
    const bool inside = !rel.empty() && *rel.begin() != ".." && rel.is_relative();
    if (!inside && refused.empty()) refused = file;
    return inside;
  }
};

bool ModelFileExists(const std::string& file, void* user) {
  std::string why;
  // Inside runs first, so a path outside the folder is recorded and the disk is not asked about
  // it.
  return static_cast<ModelFolder*>(user)->Inside(file) && IsRegularFile(file, why);
}

// No ~ or variables: a name in a model is a name, nothing to expand.
std::string ModelFilePath(const std::string& file, void*) { return file; }

bool ReadModelFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                   void* user) {
  std::string bytes, why;
  if (!static_cast<ModelFolder*>(user)->Inside(file)) {
    // The file is not named here because LoadModel replaces this text with a message built from
    // the remembered path.
    if (err) *err += "a file outside the model's folder\n";
    return false;
  }
  if (!ReadRegularFile(file, kMaxModelFileBytes, bytes, why)) {
    // The reason in why is a phrase that completes a sentence starting with "it", here and in
    // LoadModel.
    if (err) *err += PrintableExcerpt(file) + ": it " + why + "\n";
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}

// Models are meshes, skins and clips here; their pictures are never decoded (nor the bytes
// an image claims read).
bool SkipModelImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                    const unsigned char*, int, void*) {
  // Returning true tells the loader that the image is dealt with, so a model with pictures still
  // loads.
  return true;
}

// Importing only reads, so a write asked for through the callbacks is reported as failed.
bool RefuseModelWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

// ---- Handedness: mirror x ----

glm::vec3 MirrorVec(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps turns about the x axis and reverses those about y and z: 90 degrees about y
// becomes -90 degrees about y.
glm::quat MirrorQuat(const glm::quat& q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
// The mirror goes on both sides so that the matrix takes mirrored input to mirrored output. As the
// mirror is its own inverse, products of mirrored matrices equal the mirrored product, which keeps
// node and bind matrices consistent with each other.
glm::mat4 MirrorMat(const glm::mat4& m) {
  const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
  return s * m * s;
}

// ---- Accessors ----

struct Reader {
  // Both members are references, so the model and the error string must outlive the Reader. That
  // is also how the const methods can still record an error.
  const tinygltf::Model& model;
  std::string& error;

  /// Reads `accessor` as `comps` floats per element (normalised integers become 0..1).
  bool Floats(int index, int comps, std::vector<float>& out) const {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
      return Fail("accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = model.accessors[index];
    if (a.sparse.isSparse) return Fail("sparse accessors are not supported");
    const int have = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // The component count has to match exactly: a vec4 is not cut down to a vec3.
    if (have != comps)
      return Fail("accessor " + std::to_string(index) + " has " + std::to_string(have) +
                  " components, expected " + std::to_string(comps));
    const unsigned char* base = nullptr;
    size_t stride = 0;
    if (!Locate(a, base, stride)) return false;
    // Earlier contents of out are replaced, which lets callers reuse one vector. Component c of
    // element i ends up at i * comps + c.
    out.resize(a.count * comps);
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = base + i * stride;
      for (int c = 0; c < comps; ++c) out[i * comps + c] = Component(a, p, c);
    }
    return true;
  }

  /// Reads a scalar integer accessor (indices) or a vec4 of joint indices.
  bool Uints(int index, int comps, std::vector<uint32_t>& out) const {
    // Works like Floats but keeps whole numbers. A float cannot represent every integer above
    // 16777216, so vertex indices must not take that route.
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
      return Fail("accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = model.accessors[index];
    if (a.sparse.isSparse) return Fail("sparse accessors are not supported");
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != comps)
      return Fail("accessor " + std::to_string(index) + " has the wrong element type");
    const unsigned char* base = nullptr;
    size_t stride = 0;
    if (!Locate(a, base, stride)) return false;
    out.resize(a.count * comps);
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = base + i * stride;
      for (int c = 0; c < comps; ++c) {
        const unsigned char* q = p + c * size;
        uint32_t v = 0;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            v = *q;
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            v = Load<uint16_t>(q);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            v = Load<uint32_t>(q);
            break;
          // Signed and floating-point component types end here, since an index or joint number has
          // to be unsigned.
          default:
            return Fail("integer accessor " + std::to_string(index) + " is not unsigned");
        }
        out[i * comps + c] = v;
      }
    }
    return true;
  }

  // Keeps the first message and always returns false, so callers can write "return Fail(...)". A
  // caller that adds its own message after a failed read does not hide the more exact one already
  // stored.
  bool Fail(const std::string& what) const {
    if (error.empty()) error = what;
    return false;
  }

 private:
  template <class T>
  static T Load(const unsigned char* p) {
    T v;
    // The bytes are copied because p may not be aligned for T, and reading through a cast pointer
    // would then be undefined.
    std::memcpy(&v, p, sizeof(T));
    return v;
  }

  static float Component(const tinygltf::Accessor& a, const unsigned char* p, int c) {
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return Load<float>(p + 4 * c);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        const float v = p[c];
        return a.normalized ? v / 255.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = static_cast<int8_t>(p[c]);
        // A signed byte ranges from -128 to 127, so -128 / 127 would give about -1.008; the clamp
        // brings it to -1. The signed short case does the same with 32767.
        return a.normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const float v = Load<uint16_t>(p + 2 * c);
        return a.normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        const float v = Load<int16_t>(p + 2 * c);
        return a.normalized ? std::max(v / 32767.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        return static_cast<float>(Load<uint32_t>(p + 4 * c));
      default:
        return 0.0f;
    }
  }

  // Follows accessor, view and buffer to the first element, checking each index on the way. On
  // success base points into the model's own buffer, so it is valid only while that buffer is
  // unchanged.
  bool Locate(const tinygltf::Accessor& a, const unsigned char*& base, size_t& stride) const {
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
      return Fail("an accessor has no buffer view");
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
      return Fail("a buffer view has no buffer");
    const tinygltf::Buffer& buffer = model.buffers[view.buffer];
    const int elem = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                     tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (elem <= 0) return Fail("an accessor has an unknown component type");
    // Interleaved data has a stride larger than the element. When no positive stride comes back,
    // the elements are taken as tightly packed.
    const int s = a.ByteStride(view);
    stride = s > 0 ? static_cast<size_t>(s) : static_cast<size_t>(elem);
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own size, not a full stride: 3 elements of 12 bytes at
    // stride 32 need 32 * 2 + 12 = 76 bytes. A count of zero is handled apart because count - 1
    // would wrap around.
    const size_t need = a.count == 0 ? 0 : stride * (a.count - 1) + elem;
    // The range has to fit both the buffer and the view. Testing the buffer alone would let an
    // accessor run on into a neighbouring view's bytes.
    if (start + need > buffer.data.size() || a.byteOffset + need > view.byteLength)
      return Fail("an accessor reads past the end of its buffer");
    base = buffer.data.data() + start;
    return true;
  }
};

// ---- Parts of the model ----

MaterialPtr MakeMaterial(const tinygltf::Model& m, int index, const std::string& path) {
  auto mat = std::make_shared<Material>();
  // The index makes the id distinct within one model: material 2 of "hero.glb" is
  // "hero.glb#material2", and the default, made with index -1, is "hero.glb#material-1".
  mat->id = path + "#material" + std::to_string(index);
  if (index < 0 || index >= static_cast<int>(m.materials.size())) {
    mat->name = "Default";
    mat->baseColor = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    return mat;
  }
  const tinygltf::Material& src = m.materials[index];
  mat->name = src.name;
  const auto& c = src.pbrMetallicRoughness.baseColorFactor;
  if (c.size() == 4) mat->baseColor = glm::vec4(c[0], c[1], c[2], c[3]);
  if (src.emissiveFactor.size() == 3)
    mat->emission = glm::vec3(src.emissiveFactor[0], src.emissiveFactor[1], src.emissiveFactor[2]);
  // Other alpha modes, MASK among them, keep the blend mode a new Material starts with.
  if (src.alphaMode == "BLEND") mat->blend = BlendMode::Transparent;
  return mat;
}

// Joins all triangle primitives of one glTF mesh into shared vertex arrays, with one sub-mesh and
// one material each. The optional arrays must stay in step with positions, so gaps left by
// primitives that lack an attribute are padded. Returns false with the reason in the Reader's
// error, and out may then be half filled.
bool BuildMesh(const Reader& r, int meshIndex, const std::vector<MaterialPtr>& materials, Mesh& out,
               std::vector<MaterialPtr>& outMaterials) {
  const tinygltf::Mesh& src = r.model.meshes[meshIndex];
  out.name = src.name.empty() ? "mesh" + std::to_string(meshIndex) : src.name;
  bool allNormals = true;
  bool anySkin = false;
  for (const tinygltf::Primitive& p : src.primitives) {
    // A mode of -1 means the file gave none, and glTF's default is triangles. A skipped primitive
    // adds neither a sub-mesh nor a material, so those two lists stay parallel.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      LogWarn("model: skipping a primitive of mesh '" + out.name + "' that is not triangles");
      continue;
    }
    auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end())
      return r.Fail("a primitive of '" + out.name + "' has no POSITION");
    std::vector<float> v;
    if (!r.Floats(pos->second, 3, v)) return false;
    // Index of this primitive's first vertex in the joined arrays. The file's indices count from
    // zero in each primitive, so base is added to them below.
    const size_t base = out.positions.size();
    const size_t count = v.size() / 3;
    for (size_t i = 0; i < count; ++i)
      out.positions.push_back(MirrorVec({v[3 * i], v[3 * i + 1], v[3 * i + 2]}));

    if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
      if (!r.Floats(it->second, 3, v) || v.size() != count * 3)
        return r.Fail("normals of '" + out.name + "' do not match its positions");
      for (size_t i = 0; i < count; ++i)
        out.normals.push_back(MirrorVec({v[3 * i], v[3 * i + 1], v[3 * i + 2]}));
    } else {
      allNormals = false;
      // Placeholder normals keep the array in step with positions until they are recalculated at
      // the end.
      out.normals.resize(out.positions.size(), glm::vec3(0, 1, 0));
    }
    if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
      if (!r.Floats(it->second, 2, v) || v.size() != count * 2)
        return r.Fail("uvs of '" + out.name + "' do not match its positions");
      // Earlier primitives may have had no uvs; this pads them with zeros so that this primitive's
      // uvs start at its own base.
      out.uvs.resize(base);
      // Flips v, so a file value of 0.25 is stored as 0.75.
      for (size_t i = 0; i < count; ++i) out.uvs.push_back({v[2 * i], 1.0f - v[2 * i + 1]});
    }
    auto joints = p.attributes.find("JOINTS_0");
    auto weights = p.attributes.find("WEIGHTS_0");
    if (joints != p.attributes.end() && weights != p.attributes.end()) {
      anySkin = true;
      std::vector<uint32_t> j;
      if (!r.Uints(joints->second, 4, j) || j.size() != count * 4)
        return r.Fail("joints of '" + out.name + "' do not match its positions");
      if (!r.Floats(weights->second, 4, v) || v.size() != count * 4)
        return r.Fail("weights of '" + out.name + "' do not match its positions");
      // Pads earlier unskinned primitives so that they follow joint 0 with full weight.
      out.joints.resize(base, glm::uvec4(0));
      out.weights.resize(base, glm::vec4(1, 0, 0, 0));
      for (size_t i = 0; i < count; ++i) {
        glm::vec4 w(v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]);
        // Weights are scaled to add up to 1: (0.5, 0.25, 0, 0) sums to 0.75 and becomes about
        // (0.667, 0.333, 0, 0). A vertex whose sum is not positive goes wholly to its first joint,
        // which avoids a division by zero.
        const float sum = w.x + w.y + w.z + w.w;
        w = sum > 0.0f ? w / sum : glm::vec4(1, 0, 0, 0);
        out.joints.push_back({j[4 * i], j[4 * i + 1], j[4 * i + 2], j[4 * i + 3]});
        out.weights.push_back(w);
      }
    }

    SubMesh sub;
    if (p.indices >= 0) {
      std::vector<uint32_t> idx;
      if (!r.Uints(p.indices, 1, idx)) return false;
      // Checked against this primitive's own vertex count before base is added; afterwards a bad
      // index could land on another primitive's vertices unnoticed.
      for (uint32_t i : idx)
        if (i >= count) return r.Fail("an index of '" + out.name + "' is out of range");
      sub.indices.reserve(idx.size());
      // With base 100, the corners 0, 1, 2 are stored as 100, 102, 101. One or two indices left
      // over after the last full triangle are dropped.
      for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        // Mirroring turns the winding; swap two corners to keep outward faces.
        sub.indices.push_back(static_cast<uint32_t>(base + idx[t]));
        sub.indices.push_back(static_cast<uint32_t>(base + idx[t + 2]));
        sub.indices.push_back(static_cast<uint32_t>(base + idx[t + 1]));
      }
    } else {
      // Without indices, each three consecutive vertices form a triangle, with the same swap of
      // corners.
      for (size_t t = 0; t + 2 < count; t += 3) {
        sub.indices.push_back(static_cast<uint32_t>(base + t));
        sub.indices.push_back(static_cast<uint32_t>(base + t + 2));
        sub.indices.push_back(static_cast<uint32_t>(base + t + 1));
      }
    }
    out.subMeshes.push_back(std::move(sub));
    // The last entry of materials is the default one that ReadModel appends, so materials must
    // never be empty here.
    outMaterials.push_back(p.material >= 0 && p.material < static_cast<int>(materials.size())
                               ? materials[p.material]
                               : materials.back());
  }
  // Pads for later primitives that had no uvs. When no primitive had them, the array stays empty.
  if (!out.uvs.empty()) out.uvs.resize(out.positions.size(), glm::vec2(0.0f));
  if (anySkin) {
    out.joints.resize(out.positions.size(), glm::uvec4(0));
    out.weights.resize(out.positions.size(), glm::vec4(1, 0, 0, 0));
  }
  // One primitive without normals causes the recalculation to run for the whole mesh, not just for
  // the part holding placeholders.
  if (!allNormals) out.RecalculateNormals();
  out.RecalculateBounds();
  return true;
}

void ReadNodePose(const tinygltf::Node& n, ModelAsset::Node& out) {
  // A full matrix takes precedence over separate translation, rotation and scale. It is stored
  // column by column, so element 12 goes to column 3, row 0, the x translation.
  if (n.matrix.size() == 16) {
    glm::mat4 m(1.0f);
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[i]);
    // Mirroring comes before the split, so position and rotation come out in our axes already.
    // Skew and perspective are discarded.
    m = MirrorMat(m);
    glm::vec3 skew;
    glm::vec4 persp;
    glm::quat rot;
    glm::decompose(m, out.scale, rot, out.position, skew, persp);
    out.rotation = glm::normalize(rot);
    return;
  }
  if (n.translation.size() == 3)
    out.position = MirrorVec(glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while glm's constructor takes w first.
  if (n.rotation.size() == 4)
    out.rotation = glm::normalize(MirrorQuat(
        glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                  static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
  // Scale is not mirrored, because scaling along the axes gives the same result on either side of
  // the mirror.
  if (n.scale.size() == 3) out.scale = glm::vec3(n.scale[0], n.scale[1], n.scale[2]);
}

// Reads one sampler's output into a curve, with convert turning each group of comps floats into a
// value in our axes. The caller has already read times and made sure they are sorted and not
// empty.
template <class V>
bool ReadCurve(const Reader& r, const tinygltf::AnimationSampler& s, int comps,
               const std::vector<float>& times, Curve<V>& curve, V (*convert)(const float*)) {
  std::vector<float> values;
  if (!r.Floats(s.output, comps, values)) return false;
  const size_t keys = times.size();
  const bool cubic = s.interpolation == "CUBICSPLINE";
  // Cubic splines store in-tangent, value, out-tangent per key; keep the values.
  const size_t per = cubic ? 3 : 1;
  if (values.size() != keys * per * comps) return r.Fail("an animation's keys and values differ");
  curve.times = times;
  curve.values.resize(keys);
  // For a cubic curve of three components, key 2 starts at float (2 * 3 + 1) * 3 = 21, just past
  // its in-tangent; a plain curve has it at 2 * 3 = 6.
  for (size_t k = 0; k < keys; ++k)
    curve.values[k] = convert(&values[(k * per + (cubic ? 1 : 0)) * comps]);
  // Cubic curves are played as linear ones between their kept values, since the tangents are gone.
  curve.interpolation = s.interpolation == "STEP" ? Interpolation::Step : Interpolation::Linear;
  return true;
}

glm::vec3 ToPosition(const float* f) { return MirrorVec({f[0], f[1], f[2]}); }
glm::vec3 ToScale(const float* f) { return {f[0], f[1], f[2]}; }
glm::quat ToRotation(const float* f) {
  return glm::normalize(MirrorQuat(glm::quat(f[3], f[0], f[1], f[2])));
}

// Events ride in an animation's extras: {"events": [{"time": 0.25, "method": "PauseCut"}]}.
// Other tools put their own data there, so entries we cannot read are skipped with a warning.
void ReadEvents(const tinygltf::Value& extras, const std::string& where, AnimationClip& clip) {
  if (!extras.IsObject() || !extras.Has("events")) return;
  const tinygltf::Value& list = extras.Get("events");
  if (!list.IsArray()) {
    LogWarn("model: " + where + ": animation '" + clip.name + "' has events that are not a list");
    return;
  }
  for (size_t i = 0; i < list.ArrayLen(); ++i) {
    const tinygltf::Value& e = list.Get(static_cast<int>(i));
    const bool readable = e.IsObject() && e.Has("time") && e.Get("time").IsNumber() &&
                          e.Has("method") && e.Get("method").IsString() &&
                          !e.Get("method").Get<std::string>().empty();
    // An unreadable entry gets -1, so Get is not called for a time that may be missing.
    const float t = readable ? static_cast<float>(e.Get("time").GetNumberAsDouble()) : -1.0f;
    // Written as !(t >= 0) so that a NaN time is skipped as well. The small tolerance accepts
    // rounding: in a clip of length 1, an event at 1.00005 is kept and moved to 1, and one at 1.01
    // is skipped.
    if (!readable || !(t >= 0.0f) || t > clip.length + 1e-4f) {
      LogWarn("model: " + where + ": animation '" + clip.name + "' event " + std::to_string(i) +
              " needs a time within the clip and a method name; skipped");
      continue;
    }
    clip.events.push_back({std::min(t, clip.length), e.Get("method").Get<std::string>()});
  }
}

// Fills out in an order the steps depend on: parents and roots first, then unique names, and only
// later the clips, whose tracks use paths made of those names. Returns false at the first fault,
// leaving out partly filled.
bool ReadModel(const tinygltf::Model& m, const std::string& path, ModelAsset& out,
               std::string& error) {
  Reader r{m, error};
  out.path = path;

  // Nodes and their unique-among-siblings names.
  out.nodes.resize(m.nodes.size());
  // The node list is sized beforehand because a child may come before or after its parent. The
  // loop body leaves a node's own parent alone, so one set on an earlier turn is kept.
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const tinygltf::Node& n = m.nodes[i];
    ModelAsset::Node& node = out.nodes[i];
    node.name = n.name.empty() ? "node" + std::to_string(i) : n.name;
    ReadNodePose(n, node);
    node.mesh = n.mesh < static_cast<int>(m.meshes.size()) ? n.mesh : -1;
    node.skin = n.skin < static_cast<int>(m.skins.size()) ? n.skin : -1;
    for (int c : n.children) {
      // Fails on a child that is out of range, is the node itself or was already claimed by an
      // earlier node, since a node stores a single parent.
      if (c < 0 || c >= static_cast<int>(m.nodes.size()) || out.nodes[c].parent >= 0 ||
          c == static_cast<int>(i))
        return r.Fail("node " + std::to_string(i) + " has a bad child " + std::to_string(c));
    }
    for (int c : n.children) {
      out.nodes[c].parent = static_cast<int>(i);
      node.children.push_back(c);
    }
  }
  if (!m.scenes.empty()) {
    // An absent or invalid default scene falls back to the first. Listed nodes that have a parent
    // are left out of roots, as they are reached through that parent.
    const int scene = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size())
                          ? m.defaultScene
                          : 0;
    for (int n : m.scenes[scene].nodes)
      if (n >= 0 && n < static_cast<int>(out.nodes.size()) && out.nodes[n].parent < 0)
        out.roots.push_back(n);
  } else {
    for (size_t i = 0; i < out.nodes.size(); ++i)
      if (out.nodes[i].parent < 0) out.roots.push_back(static_cast<int>(i));
  }
  auto uniquify = [&](const std::vector<int>& siblings) {
    std::set<std::string> seen;
    for (int s : siblings) {
      std::string name = out.nodes[s].name;
      // Three siblings named "arm" become "arm", "arm_1" and "arm_2". Each try starts from the
      // original name, so suffixes do not pile up.
      for (int k = 1; seen.count(name); ++k) name = out.nodes[s].name + "_" + std::to_string(k);
      seen.insert(name);
      out.nodes[s].name = name;
    }
  };
  // Has to run before the animations are read, because NodePath joins these names and two equal
  // siblings would share one path.
  uniquify(out.roots);
  for (const ModelAsset::Node& n : out.nodes) uniquify(n.children);

  // Materials and meshes.
  std::vector<MaterialPtr> materials;
  for (size_t i = 0; i < m.materials.size(); ++i)
    materials.push_back(MakeMaterial(m, static_cast<int>(i), path));
  materials.push_back(MakeMaterial(m, -1, path));  // for primitives with none
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<MaterialPtr> slots;
    if (!BuildMesh(r, static_cast<int>(i), materials, *mesh, slots)) return false;
    out.meshes.push_back(mesh);
    out.meshMaterials.push_back(std::move(slots));
  }

  // Skins.
  for (const tinygltf::Skin& s : m.skins) {
    ModelAsset::Skin skin;
    for (int j : s.joints) {
      if (j < 0 || j >= static_cast<int>(m.nodes.size()))
        return r.Fail("a skin joint is not a node");
      skin.joints.push_back(j);
    }
    skin.skeleton = s.skeleton;
    // Identity matrices stand in when the file gives none, so there is one matrix per joint either
    // way.
    skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
    if (s.inverseBindMatrices >= 0) {
      std::vector<float> v;
      if (!r.Floats(s.inverseBindMatrices, 16, v) || v.size() != skin.joints.size() * 16)
        return r.Fail("a skin's inverse bind matrices do not match its joints");
      for (size_t j = 0; j < skin.joints.size(); ++j) {
        glm::mat4 ibm;
        // The 16 floats are in column order, as in a node's matrix, and are mirrored the same way
        // so that they match the mirrored vertices and poses.
        for (int k = 0; k < 16; ++k) ibm[k / 4][k % 4] = v[j * 16 + k];
        skin.inverseBindMatrices[j] = MirrorMat(ibm);
      }
    }
    out.skins.push_back(std::move(skin));
  }

  // Animations.
  for (size_t a = 0; a < m.animations.size(); ++a) {
    const tinygltf::Animation& src = m.animations[a];
    auto clip = std::make_shared<AnimationClip>();
    clip->name = src.name.empty() ? "animation" + std::to_string(a) : src.name;
    for (const tinygltf::AnimationChannel& ch : src.channels) {
      if (ch.target_node < 0 || ch.target_node >= static_cast<int>(out.nodes.size())) continue;
      if (ch.sampler < 0 || ch.sampler >= static_cast<int>(src.samplers.size()))
        return r.Fail("animation '" + clip->name + "' has a channel without a sampler");
      const tinygltf::AnimationSampler& s = src.samplers[ch.sampler];
      std::vector<float> times;
      if (!r.Floats(s.input, 1, times)) return false;
      if (times.empty()) continue;
      // Equal neighbouring times pass this test; only a step backwards fails the load.
      if (!std::is_sorted(times.begin(), times.end()))
        return r.Fail("animation '" + clip->name + "' has key times out of order");
      const std::string nodePath = out.NodePath(ch.target_node);
      if (nodePath.empty()) continue;  // a node outside the scene
      BoneTrack& track = clip->Track(nodePath);
      // Stays true for other target paths, such as "weights", whose keys are not read.
      bool ok = true;
      if (ch.target_path == "translation")
        ok = ReadCurve(r, s, 3, times, track.position, &ToPosition);
      else if (ch.target_path == "rotation")
        ok = ReadCurve(r, s, 4, times, track.rotation, &ToRotation);
      else if (ch.target_path == "scale")
        ok = ReadCurve(r, s, 3, times, track.scale, &ToScale);
      if (!ok) return false;
    }
    // Needed before ReadEvents, which compares event times with the clip's length.
    clip->Finish();
    ReadEvents(src.extras, path, *clip);
    clip->Finish();  // sorts the events
    out.clips.push_back(clip);
  }
  return true;
}

// Parsed models by path, kept in the running engine context: each game reads its own.
struct ModelCacheState {
  std::map<std::string, ModelAssetPtr> value;
};
std::map<std::string, ModelAssetPtr>& ModelCache() {
  return Running().State<ModelCacheState>().value;
}

// The world is part of the key because prototype objects belong to one world, so the same file
// imported into two worlds gets two hierarchies.
struct PrototypeKey {
  const World* world;
  std::string path;
  bool operator<(const PrototypeKey& o) const {
    return world != o.world ? world < o.world : path < o.path;
  }
};

// Kept in the running engine context: each game has its own.
struct PrototypeCacheState {
  std::map<PrototypeKey, Ref<Object>> value;
};
std::map<PrototypeKey, Ref<Object>>& PrototypeCache() {
  return Running().State<PrototypeCacheState>().value;
}

}  // namespace

// Checks the file's Draco data, parses it with tinygltf and converts it with ReadModel. The
// returned model is shared and const. A second call with the same path string does not read the
// disk, so a changed file is seen only after ClearModelCache.
ModelResult LoadModel(const std::string& path) {
  auto& cache = ModelCache();
  if (auto it = cache.find(path); it != cache.end()) return {it->second, ""};

  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  const bool binary = std::filesystem::path(path).extension() == ".glb";
  bool ok = false;
  std::string bytes;
  ModelFolder files;
  if (std::string why; !ReadRegularFile(path, kMaxModelFileBytes, bytes, why)) {
    err = "it " + why;
  } else {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    files.folder = folder.lexically_normal();
    loader.SetImageLoader(&SkipModelImage, nullptr);
    // The loader keeps a pointer to files, which therefore has to live until loading ends; that is
    // why it is declared outside the branch.
    loader.SetFsCallbacks(
        {&ModelFileExists, &ModelFilePath, &ReadModelFile, &RefuseModelWrite, &files});
    // Runs before the loader sees the bytes, because the loader decodes Draco data while it
    // parses. After a refusal the model stays empty, so the extension checks below find nothing
    // and leave this reason as it is.
    err = CheckDracoPrimitives(bytes, binary, folder);
    // The loader takes the length as an unsigned int, and a larger size would be cut off by the
    // cast below.
    if (err.empty() && bytes.size() > UINT32_MAX) err = "is too large";
    if (err.empty()) {
      const auto size = static_cast<unsigned int>(bytes.size());
      ok = binary ? loader.LoadBinaryFromMemory(
                        &model, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                        size, folder.string())
                  : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size,
                                               folder.string());
    }
  }
  // The required extensions are read before the meshes, so they are known even when the load
  // failed for want of one: name it rather than the fault it caused.
  if (std::string missing = UnsupportedRequiredExtensions(model.extensionsRequired);
      !missing.empty()) {
    ok = false;
    err = missing;
  } else if (ok) {
    // Must come before ReadModel, which finds its data through these offsets and strides. It also
    // replaces err, so on success the Reader starts with an empty string and can store its first
    // fault.
    err = SettleDracoPrimitives(model);
    ok = err.empty();
  } else if (std::count(model.extensionsUsed.begin(), model.extensionsUsed.end(),
                        "KHR_draco_mesh_compression")) {
    err = "its Draco-compressed mesh data could not be decoded (" + err + ")";
  }
  // Comes last so that a refused path overrides other messages, and even a load that otherwise
  // succeeded.
  if (!files.refused.empty()) {
    ok = false;
    err = "it names a file outside its folder (" + PrintableExcerpt(files.refused) + ")";
  }
  ModelResult result;
  if (ok) {
    auto asset = std::make_shared<ModelAsset>();
    if (ReadModel(model, path, *asset, err)) result.model = asset;
  }
  if (!result.model) {
    // The loader can fail without giving a reason. Its messages may end in line breaks, which are
    // trimmed to keep the error on one line.
    if (err.empty()) err = "not a readable glTF file";
    while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
    result.error = path + ": " + err;
    LogError("model: " + result.error);
    return result;
  }
  // Only successes are stored, so a failed path is read afresh on the next call.
  cache[path] = result.model;
  return result;
}

// Returns the prototype hierarchy for this file in this world, building it on the first call. An
// empty root object named after the file, "hero" for "hero.glb", holds the model's root nodes, so
// a file with several roots still has one parent.
ImportResult ImportModel(const std::string& path, World& world) {
  ImportResult result;
  auto& protos = PrototypeCache();
  const PrototypeKey key{&world, path};
  if (auto it = protos.find(key); it != protos.end()) {
    // The cache does not guarantee that the object still exists. An entry whose object is gone, is
    // being destroyed or sits in another world is erased and built anew.
    Object* root = it->second.Get();
    if (root && &root->GetWorld() == &world && !root->IsDestroying()) {
      result.root = root;
      result.model = LoadModel(path).model;
      return result;
    }
    protos.erase(it);
  }
  ModelResult loaded = LoadModel(path);
  if (!loaded) {
    result.error = loaded.error;
    return result;
  }
  const ModelAsset& model = *loaded.model;
  result.model = loaded.model;

  Object& root = world.CreatePrototype(std::filesystem::path(path).stem().string());
  // Indexed like model.nodes. Nodes that cannot be reached from the roots keep a null entry and
  // get no object.
  std::vector<Object*> objects(model.nodes.size(), nullptr);
  // Parents before children: walk from the roots.
  std::vector<int> stack(model.roots.rbegin(), model.roots.rend());
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    const ModelAsset::Node& node = model.nodes[n];
    // The parent's entry is filled by now, since a node is pushed only after its parent's object
    // was made.
    Transform* parent =
        node.parent >= 0 ? &objects[node.parent]->GetTransform() : &root.GetTransform();
    Object& o = world.CreatePrototype(node.name, parent);
    o.GetTransform().SetLocalPosition(node.position);
    o.GetTransform().SetLocalRotation(node.rotation);
    o.GetTransform().SetLocalScale(node.scale);
    objects[n] = &o;
    // Pushed in reverse because the stack returns the last one first: children 4, 7 go on as 7, 4
    // and are created as 4, 7, in file order.
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.push_back(*it);
  }

  // A second pass, because a skin may name joints that come anywhere in the tree; their objects
  // have to exist before they become bones.
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    const ModelAsset::Node& node = model.nodes[n];
    if (!objects[n] || node.mesh < 0) continue;
    const MeshPtr& mesh = model.meshes[node.mesh];
    const std::vector<MaterialPtr>& materials = model.meshMaterials[node.mesh];
    // A node that names a skin but whose mesh has no joint data gets the plain renderer below.
    if (node.skin >= 0 && mesh->IsSkinned()) {
      const ModelAsset::Skin& skin = model.skins[node.skin];
      auto* smr = objects[n]->AddComponent<SkinnedMeshRenderer>();
      smr->sharedMesh = mesh;
      smr->materials = materials;
      smr->inverseBindMatrices = skin.inverseBindMatrices;
      // Bones follow the skin's joint order, so entry i of bones, entry i of inverseBindMatrices
      // and a vertex's joint index i all mean the same joint.
      for (int j : skin.joints) smr->bones.push_back(Ref<Object>(objects[j]));
      const int top =
          skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints[0]);
      if (top >= 0 && objects[top]) smr->rootBone = objects[top];
    } else {
      objects[n]->AddComponent<MeshFilter>()->mesh = mesh;
      auto* mr = objects[n]->AddComponent<MeshRenderer>();
      mr->materials = materials;
    }
  }
  protos[key] = Ref<Object>(&root);
  result.root = &root;
  return result;
}

// Clears both maps together, so the next import reads the file again and does not return a
// hierarchy built from the old model. Assets that callers still hold stay alive through their
// shared pointers.
void ClearModelCache() {
  if (!HasRunning()) return;  // what a game read went with its context
  ModelCache().clear();
  PrototypeCache().clear();
}

}  // namespace engine::anim
