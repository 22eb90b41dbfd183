#include "tools/chargen/ragdoll_rig.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"

namespace chargen {
namespace {

// In the order written: name first, then layer, components and children.
using json = nlohmann::ordered_json;

enum class Shape { Box, Sphere };
enum class Link { None, Hinge, Character };

// One bone of the rig. Sizes are for a figure of height and bulk 1: heights scale with the
// height, widths and depths with the bulk too. Angles in degrees, as the bone turns against
// the bone above it; the bone's local axes: x to the figure's right, y up along the bind pose,
// z forward. On a hanging limb -x swings it forward; +z moves a right limb outward.
struct Bone {
  const char* name;
  float massShare;  // of the figure's mass; the shares add up to 1
  Shape shape;
  glm::vec3 center;
  glm::vec3 size;  // box edges; a sphere's radius in x
  Link link;
  glm::vec2 swing1;  // about x (hinge: its angle)
  glm::vec2 twist;   // about y, along the bone
  glm::vec2 swing2;  // about z; a left bone takes the mirror of the right's
};

// Shares after the segment tables of human bodies, evened out a little: chains of very light
// bones on heavy ones jitter in the solver. Hands ride on the forearms, feet on the shins.
const Bone kBones[] = {
    {"Hips", 0.14f, Shape::Box, {0, 0, 0}, {0.34f, 0.2f, 0.22f}, Link::None, {}, {}, {}},
    {"Spine",
     0.26f,
     Shape::Box,
     {0, 0.27f, 0},
     {0.36f, 0.5f, 0.24f},
     Link::Character,
     {-25, 60},
     {-35, 35},
     {-30, 30}},
    {"Head",
     0.08f,
     Shape::Sphere,
     {0, 0.14f, 0.01f},
     {0.13f, 0, 0},
     Link::Character,
     {-40, 50},
     {-60, 60},
     {-35, 35}},
    {"RightUpperArm",
     0.04f,
     Shape::Box,
     {0, -0.15f, 0},
     {0.11f, 0.3f, 0.11f},
     Link::Character,
     {-178, 60},
     {-70, 70},
     {-30, 135}},
    {"LeftUpperArm",
     0.04f,
     Shape::Box,
     {0, -0.15f, 0},
     {0.11f, 0.3f, 0.11f},
     Link::Character,
     {-178, 60},
     {-70, 70},
     {-30, 135}},
    {"RightLowerArm",
     0.03f,
     Shape::Box,
     {0, -0.185f, 0},
     {0.1f, 0.38f, 0.1f},
     Link::Hinge,
     {-150, 5},
     {},
     {}},
    {"LeftLowerArm",
     0.03f,
     Shape::Box,
     {0, -0.185f, 0},
     {0.1f, 0.38f, 0.1f},
     Link::Hinge,
     {-150, 5},
     {},
     {}},
    {"RightUpperLeg",
     0.12f,
     Shape::Box,
     {0, -0.21f, 0},
     {0.15f, 0.42f, 0.15f},
     Link::Character,
     {-120, 30},
     {-40, 40},
     {-20, 45}},
    {"LeftUpperLeg",
     0.12f,
     Shape::Box,
     {0, -0.21f, 0},
     {0.15f, 0.42f, 0.15f},
     Link::Character,
     {-120, 30},
     {-40, 40},
     {-20, 45}},
    {"RightLowerLeg",
     0.07f,
     Shape::Box,
     {0, -0.23f, 0.02f},
     {0.13f, 0.48f, 0.17f},
     Link::Hinge,
     {0, 150},
     {},
     {}},
    {"LeftLowerLeg",
     0.07f,
     Shape::Box,
     {0, -0.23f, 0.02f},
     {0.13f, 0.48f, 0.17f},
     Link::Hinge,
     {0, 150},
     {},
     {}},
};

// Four decimals: the files stay readable and the same on every machine.
double Round(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }
json Vec(const glm::vec3& v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }
json Vec(const glm::vec2& v) { return json::array({Round(v.x), Round(v.y)}); }

int Find(const Model& m, const std::string& name) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (m.nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

const Bone* BoneOf(const std::string& name) {
  for (const Bone& b : kBones)
    if (name == b.name) return &b;
  return nullptr;
}

// The path of node `n` from the template root, for references.
std::string PathOf(const Model& m, int n, const std::string& rootName) {
  std::string path;
  for (int i = n; i >= 0; i = m.nodes[i].parent) path = "/" + m.nodes[i].name + path;
  return rootName + path;
}

json Components(const Model& m, int node, const Bone& bone, const RigSpec& spec) {
  const glm::vec3 scale(spec.height * spec.bulk, spec.height, spec.height * spec.bulk);
  const bool left = std::string(bone.name).rfind("Left", 0) == 0;
  json out = json::array();
  out.push_back({{"type", "Rigidbody"},
                 {"fields",
                  {{"mass", Round(spec.mass * bone.massShare)},
                   {"drag", 0.05},
                   {"angularDrag", 0.8},
                   // Limbs pressed on each other and the ground tremble a little: a dead body
                   // only has to settle, so it sleeps sooner than a live one.
                   {"sleepThreshold", 0.5},
                   {"isKinematic", true}}}});
  if (bone.shape == Shape::Box)
    out.push_back(
        {{"type", "BoxCollider"},
         {"enabled", false},
         {"fields", {{"center", Vec(bone.center * scale)}, {"size", Vec(bone.size * scale)}}}});
  else
    out.push_back({{"type", "SphereCollider"},
                   {"enabled", false},
                   {"fields",
                    {{"center", Vec(bone.center * scale)},
                     {"radius", Round(bone.size.x * spec.height * spec.bulk)}}}});
  if (bone.link == Link::None) return out;
  const int parentBone = m.nodes[node].parent;
  json joint = {{"connectedBody", {{"ref", PathOf(m, parentBone, spec.rootName)}}},
                {"anchor", Vec(glm::vec3(0.0f))},
                {"axis", Vec(glm::vec3(0, 1, 0))},
                {"secondaryAxis", Vec(glm::vec3(1, 0, 0))}};
  if (bone.link == Link::Hinge) {
    joint["axis"] = Vec(glm::vec3(1, 0, 0));
    joint["secondaryAxis"] = Vec(glm::vec3(0, 1, 0));
    joint["limits"] = Vec(bone.swing1);
    out.push_back({{"type", "HingeJoint"}, {"fields", joint}});
  } else {
    joint["swing1Limits"] = Vec(bone.swing1);
    joint["twistLimits"] = Vec(left ? glm::vec2(-bone.twist.y, -bone.twist.x) : bone.twist);
    joint["swing2Limits"] = Vec(left ? glm::vec2(-bone.swing2.y, -bone.swing2.x) : bone.swing2);
    out.push_back({{"type", "CharacterJoint"}, {"fields", joint}});
  }
  return out;
}

// The node and the rigged nodes below it, as overrides of the model's own children.
json Overrides(const Model& m, int node, const RigSpec& spec, bool& any) {
  json o = {{"name", m.nodes[node].name}};
  json children = json::array();
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    if (m.nodes[i].parent != node) continue;
    bool below = false;
    json child = Overrides(m, static_cast<int>(i), spec, below);
    if (below) children.push_back(child);
  }
  if (const Bone* bone = BoneOf(m.nodes[node].name)) {
    o["layer"] = "Ragdoll";
    o["components"] = Components(m, node, *bone, spec);
    any = true;
  }
  if (!children.empty()) {
    o["children"] = children;
    any = true;
  }
  return o;
}

}  // namespace

bool WriteRagdollRig(const Model& model, const RigSpec& spec, const std::filesystem::path& path) {
  for (const Bone& b : kBones)
    if (Find(model, b.name) < 0) {
      std::fprintf(stderr, "kestrune_chargen: %s has no bone %s\n", model.name.c_str(), b.name);
      return false;
    }
  bool any = false;
  json rig = {{"template", spec.model}, {"name", spec.rootName}};
  rig["children"] = json::array({Overrides(model, 0, spec, any)});
  std::ofstream out(path);
  out << rig.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace chargen
