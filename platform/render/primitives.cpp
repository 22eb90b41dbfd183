/*
 * Builds the built-in meshes from code. Each builder starts a mesh with one sub-mesh, adds
 * vertices and triangles through the shared helpers, and hands it to Finish. The sphere, the
 * capsule and the cylinder's side are profiles listed from top to bottom and swept about the y
 * axis. Winding is settled per triangle from the vertex normals, so correct normals matter more
 * than the order in which a builder names the corners.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/mesh.h"

namespace engine {
namespace {

uint32_t AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  // The three arrays must grow together, because the returned index addresses all of them.
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return uint32_t(m.positions.size() - 1);
}

// Adds a triangle turned so that it winds counter-clockwise seen from outside (its
// geometric normal agrees with the vertex normals); slivers at the poles are dropped.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The cross product is twice the triangle's area long, so this drops areas below about 5e-8.
  if (glm::dot(n, n) < 1e-14f) return;
  glm::vec3 hint = m.normals[a] + m.normals[b] + m.normals[c];
  auto& idx = m.subMeshes[0].indices;
  if (glm::dot(n, hint) >= 0.0f)
    idx.insert(idx.end(), {a, b, c});
  else
    idx.insert(idx.end(), {a, c, b});
}

// Corners are given in order around the edge, as the split runs along the diagonal from a to c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(m, a, b, c);
  AddTriangle(m, a, c, d);
}

MeshPtr NewMesh(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->subMeshes.resize(1);
  return m;
}

// Comes last in every builder, since bounds taken earlier would miss vertices added afterwards.
MeshPtr Finish(MeshPtr m) {
  m->RecalculateBounds();
  m->MarkChanged();
  return m;
}

// Rings of a surface of revolution about y: profile points (radius, y) with their normals.
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;  // (radial, y)
  float v;
};

void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  segments = std::max(3, segments);
  uint32_t base = uint32_t(m.positions.size());
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= segments; ++j) {
      // The column at j = segments repeats the first position with u = 1. Reusing the first column
      // there would run the texture backwards through the closing strip.
      float a = glm::two_pi<float>() * float(j) / float(segments);
      glm::vec3 radial(std::cos(a), 0.0f, std::sin(a));
      AddVertex(m, radial * p.radius + glm::vec3(0, p.y, 0),
                glm::normalize(radial * p.normal.x + glm::vec3(0, p.normal.y, 0)),
                {float(j) / float(segments), p.v});
    }
  // With 8 segments a row holds 9 vertices, so column 3 of ring 2 is base + 21.
  uint32_t row = uint32_t(segments + 1);
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
      uint32_t a = base + i * row + j;
      // Where a ring shrinks to a pole, two corners coincide and AddTriangle drops the empty half
      // of the quad.
      AddQuad(m, a, a + 1, a + row + 1, a + row);
    }
}

// The cap has its own rim vertices: sharing the side's would take over their radial normals and
// round off the edge. The sign of ny also decides which way the triangles face.
void AddCap(Mesh& m, float y, float radius, float ny, int segments) {
  uint32_t center = AddVertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  uint32_t first = uint32_t(m.positions.size());
  for (int j = 0; j <= segments; ++j) {
    float a = glm::two_pi<float>() * float(j) / float(segments);
    AddVertex(m, {std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int j = 0; j < segments; ++j) AddTriangle(m, center, first + j, first + j + 1);
}

}  // namespace

MeshPtr MakeCube() {
  MeshPtr m = NewMesh("builtin:cube");
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // The y axis is parallel to the normal of the top and bottom faces and would make the cross
    // product zero, so those use x.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 v = glm::cross(n, u);
    glm::vec3 c = n * 0.5f;
    // Corners are not shared between faces, which gives 24 vertices, so each face keeps a flat
    // normal and the full uv square.
    uint32_t a = AddVertex(*m, c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t b = AddVertex(*m, c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t d = AddVertex(*m, c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t e = AddVertex(*m, c - u * 0.5f + v * 0.5f, n, {0, 1});
    AddQuad(*m, a, b, d, e);
  }
  return Finish(m);
}

MeshPtr MakeSphere(int segments) {
  segments = std::max(3, segments);
  // Half as many rings as segments makes the steps equal in angle: 16 segments and 8 rings are
  // both 22.5 degrees apart.
  int rings = std::max(2, segments / 2);
  MeshPtr m = NewMesh("builtin:sphere");
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float t = glm::pi<float>() * float(i) / float(rings);
    profile.push_back({0.5f * std::sin(t),
                       0.5f * std::cos(t),
                       {std::sin(t), std::cos(t)},
                       1.0f - float(i) / float(rings)});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

MeshPtr MakeCapsule(int segments) {
  segments = std::max(3, segments);
  // A hemisphere covers a quarter turn, so 16 segments give 4 rings of 22.5 degrees each.
  int half = std::max(1, segments / 4);  // rings per hemisphere
  MeshPtr m = NewMesh("builtin:capsule");
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= half; ++i) {
    float t = glm::half_pi<float>() * float(i) / float(half);
    profile.push_back({0.5f * std::sin(t),
                       0.5f + 0.5f * std::cos(t),
                       {std::sin(t), std::cos(t)},
                       1.0f - 0.25f * float(i) / float(half)});
  }
  // The equator appears twice, at y = 0.5 and y = -0.5, and the strip between the two rings is the
  // straight side. It takes v from 0.75 down to 0.25.
  for (int i = 0; i <= half; ++i) {
    float t = glm::half_pi<float>() + glm::half_pi<float>() * float(i) / float(half);
    profile.push_back({0.5f * std::sin(t),
                       -0.5f + 0.5f * std::cos(t),
                       {std::sin(t), std::cos(t)},
                       0.25f - 0.25f * float(i) / float(half)});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

MeshPtr MakeCylinder(int segments) {
  // Clamped here because AddCap uses the count as given, and its rim has to match the side that
  // Revolve makes.
  segments = std::max(3, segments);
  MeshPtr m = NewMesh("builtin:cylinder");
  Revolve(*m, {{0.5f, 1.0f, {1, 0}, 1.0f}, {0.5f, -1.0f, {1, 0}, 0.0f}}, segments);
  AddCap(*m, 1.0f, 0.5f, 1.0f, segments);
  AddCap(*m, -1.0f, 0.5f, -1.0f, segments);
  return Finish(m);
}

MeshPtr MakePlane(int subdivisions) {
  int n = std::max(1, subdivisions);
  MeshPtr m = NewMesh("builtin:plane");
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float u = float(j) / float(n), v = float(i) / float(n);
      // The plane is 10 units wide at any subdivision, from -5 to 5, and the uvs span it once.
      AddVertex(*m, {(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v});
    }
  uint32_t row = uint32_t(n + 1);
  for (uint32_t i = 0; i < uint32_t(n); ++i)
    for (uint32_t j = 0; j < uint32_t(n); ++j) {
      uint32_t a = i * row + j;
      AddQuad(*m, a, a + 1, a + row + 1, a + row);
    }
  return Finish(m);
}

MeshPtr MakeQuad() {
  MeshPtr m = NewMesh("builtin:quad");
  // The quad faces -z. The corners below wind toward +z, so AddTriangle stores a, b, c as a, c, b.
  glm::vec3 n(0, 0, -1);
  uint32_t a = AddVertex(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t b = AddVertex(*m, {0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t c = AddVertex(*m, {0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t d = AddVertex(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
  AddQuad(*m, a, b, c, d);
  return Finish(m);
}

}  // namespace engine
