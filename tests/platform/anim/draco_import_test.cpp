// Draco-compressed glTF meshes import as the plain ones do, and a file that requires an
// extension the importer does not read is refused by that extension's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/anim/model_import.h"
#include "platform/core/log.h"
#include "platform/core/mesh.h"
#include "tests/platform/anim/draco_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace engine::anim {
namespace {

using Vertex = std::array<float, 17>;  // position, normal, uv, joints, weights
using Corner = std::array<float, 3>;
using Triangle = std::array<Corner, 3>;

std::vector<Vertex> Vertices(const Mesh& m) {
  std::vector<Vertex> out;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vertex v{};
    const glm::vec3 p = m.positions[i];
    const glm::vec3 n = i < m.normals.size() ? m.normals[i] : glm::vec3(0.0f);
    const glm::vec2 uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.0f);
    const glm::uvec4 j = i < m.joints.size() ? m.joints[i] : glm::uvec4(0);
    const glm::vec4 w = i < m.weights.size() ? m.weights[i] : glm::vec4(0.0f);
    v = {p.x,        p.y,        p.z,        n.x, n.y, n.z, uv.x, uv.y, float(j.x),
         float(j.y), float(j.z), float(j.w), w.x, w.y, w.z, w.w,  0.0f};
    out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}

/// Each sub-mesh's triangles by corner positions, turned to start at their least corner (the
/// winding kept), so the order Draco puts points and faces in does not matter.
std::vector<std::vector<Triangle>> Triangles(const Mesh& m) {
  std::vector<std::vector<Triangle>> out;
  for (const SubMesh& s : m.subMeshes) {
    std::vector<Triangle>& tris = out.emplace_back();
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      Triangle tri;
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 p = m.positions[s.indices[t + k]];
        tri[k] = {p.x, p.y, p.z};
      }
      std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
      tris.push_back(tri);
    }
    std::sort(tris.begin(), tris.end());
  }
  return out;
}

struct DracoCase {
  const char* model;  // in content/models
  const char* copy;   // the compressed copy's file name: .glb keeps the data in its binary chunk
};

void PrintTo(const DracoCase& c, std::ostream* os) { *os << c.copy; }

class DracoImport : public ::testing::TestWithParam<DracoCase> {};

// The skinned hero carries joints and weights as Draco's generic attributes; a sword is static.
TEST_P(DracoImport, CompressedCopyHasTheSameVerticesAndTriangles) {
  const std::string plainPath =
      std::string(KESTRUNE_SOURCE_DIR) + "/content/models/" + GetParam().model;
  kestrune::testing::TempFolder dir("kestrune-draco");
  ASSERT_TRUE(dir.Ok());
  const std::string dracoPath = dir.File(GetParam().copy);
  ASSERT_EQ(testing::WriteDracoCopy(plainPath, dracoPath), "");
  std::ifstream written(dracoPath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), {});
  ASSERT_NE(bytes.find("KHR_draco_mesh_compression"), std::string::npos);

  kestrune::testing::TestContext context;  // its model cache starts empty and goes with it
  ModelResult plain = LoadModel(plainPath);
  ModelResult draco = LoadModel(dracoPath);
  ASSERT_TRUE(plain) << plain.error;
  ASSERT_TRUE(draco) << draco.error;
  ASSERT_EQ(draco.model->meshes.size(), plain.model->meshes.size());
  ASSERT_FALSE(plain.model->meshes.empty());
  for (size_t i = 0; i < plain.model->meshes.size(); ++i) {
    const Mesh& a = *plain.model->meshes[i];
    const Mesh& b = *draco.model->meshes[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(b.IsSkinned(), a.IsSkinned());
    EXPECT_EQ(b.uvs.empty(), a.uvs.empty());
    EXPECT_TRUE(Vertices(b) == Vertices(a)) << "vertices differ";
    EXPECT_TRUE(Triangles(b) == Triangles(a)) << "triangles differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, DracoImport,
                         ::testing::Values(DracoCase{"hero.gltf", "hero.gltf"},
                                           DracoCase{"hero.gltf", "hero.glb"},
                                           DracoCase{"sword_katana.gltf", "sword_katana.gltf"}),
                         [](const ::testing::TestParamInfo<DracoCase>& p) {
                           std::string name = p.param.copy;
                           name[name.find('.')] = '_';
                           return name;
                         });

// Draco data whose description does not match it: the loader would read past what it has
// (an attribute id the stream lacks, a view or accessor that does not exist); the file is
// refused before that, by what is wrong.
TEST(DracoImport, DescriptionsThatDoNotMatchTheDataAreRefused) {
  using nlohmann::json;
  struct Tamper {
    const char* name;
    std::function<void(json& draco, json& primitive)> change;
    const char* named;  // in the error
  };
  const Tamper tampers[] = {
      {"unknown_attribute_id", [](json& d, json&) { d["attributes"]["POSITION"] = 97; },
       "POSITION"},
      {"missing_view", [](json& d, json&) { d["bufferView"] = 99; }, "view"},
      {"missing_accessor", [](json&, json& p) { p["indices"] = 99; }, "accessor"},
      {"not_draco", [](json& d, json&) { d["bufferView"] = 0; }, "decoded"},
      {"float_indices", [&](json&, json& p) { p["indices"] = p["attributes"]["POSITION"]; },
       "index type"},
  };
  SetLogToStderr(false);
  kestrune::testing::TestContext context;
  kestrune::testing::TempFolder dir("kestrune-draco-bad");
  ASSERT_TRUE(dir.Ok());
  const std::string plain = std::string(KESTRUNE_SOURCE_DIR) + "/content/models/sword_katana.gltf";
  const std::string copy = dir.File("copy.gltf");
  ASSERT_EQ(testing::WriteDracoCopy(plain, copy), "");
  std::ifstream in(copy);
  const json good = json::parse(in);
  for (const Tamper& t : tampers) {
    SCOPED_TRACE(t.name);
    json bad = good;
    json& primitive = bad["meshes"][0]["primitives"][0];
    t.change(primitive["extensions"]["KHR_draco_mesh_compression"], primitive);
    const std::string path = dir.File(std::string(t.name) + ".gltf");
    std::ofstream(path) << bad.dump();
    ModelResult r = LoadModel(path);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Draco"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(t.named), std::string::npos) << r.error;
  }
  SetLogToStderr(true);
}

// One triangle, three floats per corner, then indices 0 1 2 as shorts.
constexpr const char* kTriangleData =
    R"("buffers": [{"byteLength": 42, "uri": "data:application/octet-stream;base64,)"
    R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIA"}],)";

std::string TriangleFile(const std::string& extensions) {
  return std::string(R"({"asset": {"version": "2.0"}, )") + extensions +
         R"( "nodes": [{"mesh": 0}],)" + kTriangleData + R"(
    "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}]})";
}

/// A Draco primitive whose compressed bytes are not Draco's, with or without an index accessor.
std::string BrokenDracoFile(bool indexed) {
  return std::string(R"({"asset": {"version": "2.0"},
    "extensionsUsed": ["KHR_draco_mesh_compression"],
    "extensionsRequired": ["KHR_draco_mesh_compression"], "nodes": [{"mesh": 0}],)") +
         kTriangleData + R"(
    "bufferViews": [{"buffer": 0, "byteLength": 42}],
    "accessors": [{"componentType": 5126, "count": 3, "type": "VEC3"},
                  {"componentType": 5123, "count": 3, "type": "SCALAR"}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0},)" +
         (indexed ? R"( "indices": 1,)" : "") + R"(
      "extensions": {"KHR_draco_mesh_compression": {"bufferView": 0, "attributes": {"POSITION": 0}}}}]}]})";
}

struct ExtensionCase {
  const char* name;
  std::string file;
  bool loads;
  std::vector<std::string> named;  // in the error
};

TEST(GltfExtensions, RequiredOnesTheImporterDoesNotReadAreRefusedByName) {
  const ExtensionCase cases[] = {
      {"meshopt",
       TriangleFile(R"("extensionsRequired": ["EXT_meshopt_compression"],)"),
       false,
       {"\"EXT_meshopt_compression\""}},
      {"two_unknown",
       TriangleFile(R"("extensionsRequired": ["KHR_materials_unlit", "EXT_a", "EXT_b"],)"),
       false,
       {"\"EXT_a\"", "\"EXT_b\""}},
      {"used_only", TriangleFile(R"("extensionsUsed": ["EXT_whatever"],)"), true, {}},
      {"look_only", TriangleFile(R"("extensionsRequired": ["KHR_materials_unlit"],)"), true, {}},
      {"broken_draco_indexed", BrokenDracoFile(true), false, {"Draco"}},
      {"broken_draco_unindexed", BrokenDracoFile(false), false, {"Draco"}},
  };
  SetLogToStderr(false);
  kestrune::testing::TestContext context;
  kestrune::testing::TempFolder dir("kestrune-gltf-ext");
  ASSERT_TRUE(dir.Ok());
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(std::string(c.name) + ".gltf");
    std::ofstream(path) << c.file;
    ModelResult r = LoadModel(path);
    EXPECT_EQ(static_cast<bool>(r), c.loads) << r.error;
    for (const std::string& n : c.named) EXPECT_NE(r.error.find(n), std::string::npos) << r.error;
    if (c.loads && r) {
      ASSERT_EQ(r.model->meshes.size(), 1u);
      EXPECT_EQ(r.model->meshes[0]->positions.size(), 3u);
    }
  }
  SetLogToStderr(true);
}

}  // namespace
}  // namespace engine::anim
