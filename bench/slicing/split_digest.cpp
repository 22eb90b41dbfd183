// Prints a digest of what the slicer makes of the test meshes (spheres, a torus, CAD parts
// posed two ways, the generated figure, meshes without normals or uvs) under sixty planes and
// poses each: every array of both halves, bit for bit. A change meant only to make the split
// faster must leave every line unchanged; a change that moves a bit shows which mesh it hit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/slicing/slicer.h"
#include "tests/platform/slicing/cad_parts.h"
#include "tests/platform/slicing/figure_mesh.h"
#include "tests/platform/slicing/test_meshes.h"
using namespace engine;
using namespace engine::slicing;
namespace {
uint64_t h = 1469598103934665603ull;  // FNV-1a over every byte written
void Mix(const void* p, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
}
template <class T>
void MixV(const std::vector<T>& v) {
  size_t n = v.size();
  Mix(&n, sizeof n);
  if (n) Mix(v.data(), n * sizeof(T));
}
void MixMesh(const Mesh& m) {
  MixV(m.positions);
  MixV(m.normals);
  MixV(m.uvs);
  for (auto& s : m.subMeshes) MixV(s.indices);
  Mix(&m.bounds, sizeof m.bounds);
}
}  // namespace

int main() {
  namespace t = engine::slicing::testing;
  std::vector<Mesh> meshes;
  meshes.push_back(t::UvSphere(26, 20));
  meshes.push_back(t::UvSphere(50, 50));
  meshes.push_back(t::UvSphere(101, 100));
  meshes.push_back(t::UvSphere(16, 24));
  meshes.push_back(t::Box({-1, -1, -1}, {1, 2, 1}));
  meshes.push_back(t::Torus(32, 16, 1.0f, 0.3f));
  meshes.push_back(t::LPrism());
  meshes.push_back(t::OpenBowl());
  meshes.push_back(t::Unwelded(t::UvSphere(12, 16)));
  meshes.push_back(t::GeneratedFigure());
  for (const auto& part : t::CadParts()) {
    meshes.push_back(t::BuildCadPart(part, glm::mat4(1.0f)));
    meshes.push_back(
        t::BuildCadPart(part, glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0.3f, 1.0f, 0.2f))));
  }
  {
    Mesh m = t::UvSphere(20, 20);
    m.normals.clear();
    meshes.push_back(m);
  }
  {
    Mesh m = t::UvSphere(20, 20);
    m.uvs.clear();
    meshes.push_back(m);
  }
  Slicer slicer;
  SplitHalves out;
  int count = 0;
  for (size_t mi = 0; mi < meshes.size(); ++mi) {
    const Mesh& m = meshes[mi];
    uint64_t before = h;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (auto& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (int k = 0; k < 60; ++k) {
      float a = k * 0.61803f, c = k * 0.3713f;
      glm::vec3 n(std::cos(a) * std::sin(c + 0.3f), std::sin(a) * std::sin(c + 0.3f),
                  std::cos(c + 0.3f));
      if (k % 10 == 0) n = glm::vec3(0, 1, 0);
      if (k % 10 == 1) n = glm::vec3(1, 0, 0);
      if (k % 10 == 2) n = glm::vec3(0, 0, 1);
      float f = (k % 7) / 6.0f;
      glm::vec3 p = lo + (hi - lo) * glm::vec3(f, 1.0f - f, 0.5f * f + 0.2f);
      if (k % 5 == 3) p = glm::vec3(0.0f);
      glm::mat4 pose =
          k % 3 == 0 ? glm::mat4(1.0f)
                     : glm::translate(glm::rotate(glm::mat4(1.0f), 0.3f * k, glm::vec3(0, 1, 0.5f)),
                                      glm::vec3(10.0f * k, 0, 3));
      glm::vec3 wp = glm::vec3(pose * glm::vec4(p, 1.0f));
      glm::vec3 wn = glm::transpose(glm::inverse(glm::mat3(pose))) * n;
      bool cut = slicer.Split(m, pose, {wp, wn}, out);
      Mix(&cut, 1);
      int side = (int)out.side;
      Mix(&side, 4);
      MixMesh(out.lower);
      MixMesh(out.upper);
      count += cut;
    }
    std::printf("mesh %zu %s: %016llx\n", mi, m.name.c_str(), (unsigned long long)(h ^ before));
  }
  std::printf("cuts %d digest %016llx\n", count, (unsigned long long)h);
}
