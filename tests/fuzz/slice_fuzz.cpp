// The slicer on meshes made from the input: a few header bytes pick the counts, the attributes
// and the plane; positions come from a coarse grid (so points coincide and faces lie in the
// plane) or, with a flag, straight from the bytes (NaN, infinity, huge values); indices may
// point past the vertices. A split must stay inside its halves' arrays and carry nothing from
// one call to the next: the same mesh split again, after another, gives the same halves.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>
#include <vector>

#include "platform/slicing/slicer.h"

namespace {

using engine::Mesh;
using engine::slicing::Plane;
using engine::slicing::Slicer;
using engine::slicing::SplitHalves;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  float Coarse() { return static_cast<float>(static_cast<std::int8_t>(Byte())) / 16.0f; }
  float Raw() {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(Byte()) << (8 * k);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Case {
  Mesh mesh;
  Plane plane;
  glm::mat4 pose{1.0f};
};

Case Build(Bytes& in) {
  Case c;
  const std::uint32_t vertices = in.Byte() % 96 + 1;
  const std::uint32_t triangles = in.Byte() % 160;
  const std::uint8_t flags = in.Byte();
  const bool raw = flags & 1, normals = flags & 2, uvs = flags & 4, posed = flags & 8;
  const std::uint32_t subMeshes = (flags >> 4) % 3 + 1;
  c.plane.point = {in.Coarse(), in.Coarse(), in.Coarse()};
  c.plane.normal = {in.Coarse(), in.Coarse(), in.Coarse()};
  if (posed) {
    c.pose[0][0] = 1.0f + in.Coarse() / 8.0f;
    c.pose[1][0] = in.Coarse() / 8.0f;
    c.pose[3] = glm::vec4(in.Coarse() * 1000.0f, in.Coarse(), in.Coarse(), 1.0f);
  }
  for (std::uint32_t i = 0; i < vertices; ++i) {
    c.mesh.positions.push_back(raw ? glm::vec3(in.Raw(), in.Raw(), in.Raw())
                                   : glm::vec3(in.Coarse(), in.Coarse(), in.Coarse()));
    if (normals) c.mesh.normals.push_back({in.Coarse(), in.Coarse(), in.Coarse()});
    if (uvs) c.mesh.uvs.push_back({in.Coarse(), in.Coarse()});
  }
  c.mesh.subMeshes.resize(subMeshes);
  for (std::uint32_t t = 0; t < triangles; ++t) {
    std::vector<std::uint32_t>& indices = c.mesh.subMeshes[t % subMeshes].indices;
    for (int k = 0; k < 3; ++k) indices.push_back(in.Byte() % (vertices + 2));
  }
  c.mesh.RecalculateBounds();
  return c;
}

void CheckHalf(const Mesh& half) {
  const std::size_t n = half.positions.size();
  if (half.normals.size() != n || half.uvs.size() != n) std::abort();
  for (const engine::SubMesh& s : half.subMeshes) {
    if (s.indices.size() % 3 != 0) std::abort();
    for (std::uint32_t i : s.indices) {
      if (i >= n) std::abort();
    }
  }
}

bool SameMesh(const Mesh& a, const Mesh& b) {
  auto same = [](const auto& x, const auto& y) {
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
  };
  if (!same(a.positions, b.positions) || !same(a.normals, b.normals) || !same(a.uvs, b.uvs) ||
      a.subMeshes.size() != b.subMeshes.size()) {
    return false;
  }
  for (std::size_t s = 0; s < a.subMeshes.size(); ++s) {
    if (!same(a.subMeshes[s].indices, b.subMeshes[s].indices)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  const Case first = Build(in);
  const Case second = Build(in);
  Slicer slicer;
  SplitHalves a, between;
  const bool cut = slicer.Split(first.mesh, first.pose, first.plane, a);
  if (cut) {
    CheckHalf(a.lower);
    CheckHalf(a.upper);
  } else if (!a.lower.positions.empty() || !a.upper.positions.empty()) {
    std::abort();
  }
  slicer.Split(second.mesh, second.pose, second.plane, between);
  // Into the warm halves of the second split, so their old contents must not leak either.
  const bool cutAgain = slicer.Split(first.mesh, first.pose, first.plane, between);
  if (cutAgain != cut || between.side != a.side || !SameMesh(a.lower, between.lower) ||
      !SameMesh(a.upper, between.upper)) {
    std::abort();
  }
  return 0;
}
