// kestrune_chargen: writes the game's characters and swords as .gltf files, and the humanoids'
// ragdoll rigs as templates over them.
//   kestrune_chargen CONTENT_DIR       (models into CONTENT_DIR/models, rigs into templates)
// Low-poly, flat-shaded box figures; each box rides one bone rigidly, so the bones are also
// good ragdoll segments (hips, spine, head, upper and lower arms and legs).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/core/transform.h"
#include "tools/chargen/boss_parts.h"
#include "tools/chargen/chest_model.h"
#include "tools/chargen/enemy_weapons.h"
#include "tools/chargen/gltf_writer.h"
#include "tools/chargen/ragdoll_rig.h"

namespace chargen {
namespace {

using engine::QuatFromEuler;

// Shared by the boss's Look and its RigSpec in main, so that the ragdoll rig is given the same
// scale as the boxes.
constexpr float kBossHeight = 1.6f;
constexpr float kBossBulk = 1.5f;

// ---- Geometry ----

/// A box from `center` with half sizes `half`; the top face shrinks by `taper` (1 = box).
void AddBox(Primitive& p, int joint, glm::vec3 center, glm::vec3 half, float taper = 1.0f,
            glm::vec3 topShift = glm::vec3(0.0f)) {
  // Bit 0 of the corner number picks the x side, bit 1 the y side and bit 2 the z side, and the
  // face table relies on that: corner 5 (binary 101) is +x, -y, +z.
  glm::vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f,
                sz = (i & 4) ? 1.0f : -1.0f;
    // Only the four upper corners are scaled and shifted, so the base stays put. A taper above 1
    // widens the top, and topShift leans the box over.
    const float k = sy > 0 ? taper : 1.0f;
    c[i] = center + glm::vec3(sx * half.x * k, sy * half.y, sz * half.z * k) +
           (sy > 0 ? topShift : glm::vec3(0.0f));
  }
  // Faces as corner quads, counter-clockwise seen from outside (left-handed: +x right).
  const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : faces) {
    const glm::vec3 a = c[f[0]], b = c[f[1]], d = c[f[2]];
    // The first three corners give the normal. For face 1,3,7,5 of a box with half sizes 1 the
    // edges are (0,2,0) and (0,2,2), and their cross product (4,0,0) points outward along +x.
    glm::vec3 n = glm::cross(b - a, d - a);
    const float len = glm::length(n);
    // Guards the division below. A taper of exactly 0 would merge the upper corners, and besides
    // the top face the sides 1,3,7,5 and 0,2,3,1 would be dropped here, so pointed shapes need a
    // small taper instead.
    if (len < 1e-9f) continue;
    n /= len;
    // Faces share no vertices, since each needs its own normal: a full box adds 24 vertices and 36
    // indices. Indices have 16 bits, so one primitive can address at most 65536 vertices.
    const uint16_t base = static_cast<uint16_t>(p.positions.size());
    for (int k = 0; k < 4; ++k) {
      p.positions.push_back(c[f[k]]);
      p.normals.push_back(n);
      // A negative joint marks a static mesh. The boxes of one primitive must agree on this, as
      // `joints` has to stay empty or hold one entry per vertex.
      if (joint >= 0) p.joints.push_back(static_cast<uint16_t>(joint));
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) p.indices.push_back(base + i);
  }
}

/// Which way do our faces wind? Flip the whole primitive if the first face points inward.
/// (Kept as a check: the face table above is written for outward normals.)

// ---- Skeletons ----

struct Look {
  glm::vec4 skin, shirt, pants, boots, accent;
  float height = 1.0f;  // overall scale
  // Multiplies the x and z half sizes of the boxes and the sideways distance of shoulders and hips
  // from the middle, on top of `height`.
  float bulk = 1.0f;    // widths
  enum Hat { Band, Helmet, Horns } hat = Band;
};

struct Humanoid {
  Model model;
  // Holds node indices, which differ from the joint numbers stored per vertex.
  std::map<std::string, int> bone;
  // Points into model.primitives, so that vector must not grow once this is filled, and a copied
  // Humanoid would still point into its source.
  std::map<std::string, Primitive*> colour;
};

// Appending keeps parents ahead of children in the list, because a parent's index has to be known
// before its child can be added.
int AddNode(Model& m, const std::string& name, int parent, glm::vec3 pos,
            glm::quat rot = glm::quat(1, 0, 0, 0)) {
  m.nodes.push_back({name, parent, pos, rot});
  return static_cast<int>(m.nodes.size()) - 1;
}

// Bind-pose world position of a node (bones carry no rotation at bind except sockets).
glm::vec3 WorldPos(const Model& m, int n) {
  // Adds translations up to the root, whose parent is -1. With height 1 the head gives 0.55 + 0.12
  // + 0.95 = 1.62.
  glm::vec3 p(0.0f);
  for (int i = n; i >= 0; i = m.nodes[i].parent) p += m.nodes[i].position;
  return p;
}

// Works in a fixed order: nodes first, because the boxes are placed from the bones' positions,
// then the five coloured primitives, then the boxes. `socket` names an extra node in the right
// hand; an empty name leaves it out.
Humanoid BuildHumanoid(const std::string& name, const Look& look, const std::string& socket) {
  Humanoid h;
  Model& m = h.model;
  m.name = name;
  const float s = look.height, w = look.bulk;
  const int root = AddNode(m, name, -1, {});
  m.meshNode = AddNode(m, "Body", root, {});
  auto bone = [&](const std::string& n, const std::string& parent, glm::vec3 p) {
    // Parents have to be created first: looking up an unknown name in h.bone would insert 0, the
    // root's index, and quietly hang the bone there.
    const int i = AddNode(m, n, parent.empty() ? root : h.bone[parent], p * s);
    h.bone[n] = i;
    // The order of these calls fixes the joint numbers: Hips is node 2 but joint 0.
    m.joints.push_back(i);
    return i;
  };
  bone("Hips", "", {0, 0.95f, 0});
  bone("Spine", "Hips", {0, 0.12f, 0});
  bone("Head", "Spine", {0, 0.55f, 0});
  for (int side = 0; side < 2; ++side) {
    const std::string S = side == 0 ? "Right" : "Left";
    const float x = side == 0 ? 1.0f : -1.0f;
    bone(S + "UpperArm", "Spine", {x * 0.25f * w, 0.48f, 0});
    bone(S + "LowerArm", S + "UpperArm", {0, -0.3f, 0});
    bone(S + "Hand", S + "LowerArm", {0, -0.27f, 0});
    bone(S + "UpperLeg", "Hips", {x * 0.11f * w, -0.06f, 0});
    bone(S + "LowerLeg", S + "UpperLeg", {0, -0.42f, 0});
  }
  // Hand socket: the blade (+y of a sword model) points forward out of the fist.
  if (!socket.empty())
    AddNode(m, socket, h.bone["RightHand"], glm::vec3(0, -0.06f, 0.02f) * s,
            QuatFromEuler({90, 0, 0}));

  m.primitives.resize(5);
  const char* names[] = {"Skin", "Shirt", "Pants", "Boots", "Accent"};
  const glm::vec4 colours[] = {look.skin, look.shirt, look.pants, look.boots, look.accent};
  for (int i = 0; i < 5; ++i) {
    m.primitives[i].material = name + names[i];
    m.primitives[i].color = colours[i];
    h.colour[names[i]] = &m.primitives[i];
  }
  auto part = [&](const char* colour, const std::string& b, glm::vec3 offset, glm::vec3 half,
                  float taper = 1.0f) {
    // AddBox needs the bone's place in m.joints, so the node index from h.bone is searched for
    // there.
    const int joint =
        static_cast<int>(std::find(m.joints.begin(), m.joints.end(), h.bone[b]) - m.joints.begin());
    // Vertices go in at their bind-pose position in the model, as the inverse bind matrices
    // expect. Height scales everything, bulk only the half sizes in x and z.
    AddBox(*h.colour[colour], joint, WorldPos(m, h.bone[b]) + offset * s,
           half * s * glm::vec3(w, 1, w), taper);
  };
  part("Pants", "Hips", {0, 0, 0}, {0.17f, 0.1f, 0.11f});
  part("Shirt", "Spine", {0, 0.27f, 0}, {0.2f, 0.27f, 0.12f}, 1.1f);
  part("Accent", "Spine", {0, 0.06f, 0}, {0.205f, 0.04f, 0.125f});  // belt
  part("Skin", "Head", {0, 0.14f, 0.01f}, {0.12f, 0.14f, 0.12f});
  part("Accent", "Head", {0, 0.14f, 0.125f}, {0.09f, 0.025f, 0.01f});  // eyes / visor
  switch (look.hat) {
    case Look::Band:
      part("Accent", "Head", {0, 0.24f, 0}, {0.125f, 0.03f, 0.125f});
      break;
    case Look::Helmet:
      part("Boots", "Head", {0, 0.27f, 0}, {0.135f, 0.06f, 0.135f}, 0.7f);
      break;
    case Look::Horns:  // the horns themselves are separate models (boss_parts.cpp)
      part("Boots", "Head", {0, 0.26f, 0}, {0.14f, 0.05f, 0.14f});
      break;
  }
  for (const std::string S : {"Right", "Left"}) {
    // The limb boxes are slightly longer than the bones, so neighbours overlap at the joint: at
    // height 1 the upper arm reaches down to -0.31 while the elbow is at -0.3.
    part("Shirt", S + "UpperArm", {0, -0.15f, 0}, {0.065f, 0.16f, 0.065f});
    part("Skin", S + "LowerArm", {0, -0.135f, 0}, {0.055f, 0.14f, 0.055f});
    part("Skin", S + "Hand", {0, -0.05f, 0}, {0.05f, 0.055f, 0.05f});
    part("Pants", S + "UpperLeg", {0, -0.21f, 0}, {0.08f, 0.22f, 0.08f});
    part("Pants", S + "LowerLeg", {0, -0.19f, 0}, {0.07f, 0.2f, 0.07f});
    // There is no foot bone, so the boots ride the lower legs. The sole comes out at 0.95 - 0.06 -
    // 0.42 - 0.42 - 0.05 = 0, which puts the figure on the ground at any height.
    part("Boots", S + "LowerLeg", {0, -0.42f, 0.04f}, {0.075f, 0.05f, 0.12f});
  }
  return h;
}

// ---- Clips ----

class ClipBuilder {
 public:
  // Meant for one chained expression that ends in Done(); until then the clip exists only in this
  // object and the model is unchanged. It keeps a reference, so the Humanoid has to outlive it.
  ClipBuilder(Humanoid& h, std::string name) : h_(h) { clip_.name = std::move(name); }
  /// Euler degrees (our z, x, y order) for `bone` at `time`.
  ClipBuilder& Key(const std::string& bone, float time, glm::vec3 euler) {
    // at() throws on a bone name that does not exist, so a misspelt one stops the program instead
    // of adding a track for the wrong node.
    const int node = h_.bone.at(bone);
    // The track is looked up again on every call, because adding one may move the vector's
    // elements. A bone thus gets a single track per clip, however many calls name it.
    Track* track = nullptr;
    for (Track& t : clip_.tracks)
      if (t.node == node) track = &t;
    if (!track) {
      clip_.tracks.push_back({node, {}});
      track = &clip_.tracks.back();
    }
    track->keys.push_back({time, QuatFromEuler(euler)});
    return *this;
  }
  /// A method the animator calls by name when playback crosses `time`.
  ClipBuilder& Event(float time, const std::string& method) {
    clip_.events.push_back({time, method});
    return *this;
  }
  /// The same pose list at several times: {time, euler} pairs.
  ClipBuilder& Keys(const std::string& bone,
                    std::initializer_list<std::pair<float, glm::vec3>> keys) {
    for (const auto& [t, e] : keys) Key(bone, t, e);
    return *this;
  }
  void Done() {
    // Keys may be added out of order, since they are sorted here, but a bone should not get two at
    // the same time: this sort does not keep the order of equal times.
    for (Track& t : clip_.tracks)
      std::sort(t.keys.begin(), t.keys.end(),
                [](const chargen::Key& a, const chargen::Key& b) { return a.time < b.time; });
    // Stable, so events sharing a time keep the order in which they were added.
    std::stable_sort(
        clip_.events.begin(), clip_.events.end(),
        [](const chargen::Event& a, const chargen::Event& b) { return a.time < b.time; });
    h_.model.clips.push_back(clip_);
  }

 private:
  Humanoid& h_;
  Clip clip_;
};

// Sign conventions on a hanging limb: -x swings it forward, +z moves a right limb outward.
void Idle(Humanoid& h, float period, float sway) {
  // Each track ends on the pose it began with, so the clip can loop without a jump. The head turns
  // against the spine by the same angle and so stays upright: with sway 2.5 they stand at -2.5 and
  // 2.5 half way.
  ClipBuilder(h, "Idle")
      .Keys("Spine", {{0, {0, 0, 0}}, {period / 2, {sway, 0, 0}}, {period, {0, 0, 0}}})
      .Keys("Head", {{0, {0, 0, 0}}, {period / 2, {-sway, 0, 0}}, {period, {0, 0, 0}}})
      .Keys("RightUpperArm", {{0, {0, 0, 6}}, {period / 2, {-3, 0, 9}}, {period, {0, 0, 6}}})
      .Keys("LeftUpperArm", {{0, {0, 0, -6}}, {period / 2, {-3, 0, -9}}, {period, {0, 0, -6}}})
      .Keys("RightLowerArm", {{0, {-10, 0, 0}}, {period, {-10, 0, 0}}})
      .Keys("LeftLowerArm", {{0, {-10, 0, 0}}, {period, {-10, 0, 0}}})
      .Done();
}

// A looping gait in four quarters. The left side repeats the right half a period later, and each
// arm swings against the leg on its own side. With period 0.6 and legSwing 40, q is 0.15 s and the
// right leg goes from -40 degrees (forward) at 0 to 40 at 0.3 s.
void Stride(Humanoid& h, const char* name, float period, float legSwing, float armSwing,
            float lean) {
  const float q = period / 4;
  ClipBuilder(h, name)
      .Keys("Spine", {{0, {lean, 0, 0}}, {period, {lean, 0, 0}}})
      .Keys("RightUpperLeg",
            {{0, {-legSwing, 0, 0}}, {2 * q, {legSwing, 0, 0}}, {period, {-legSwing, 0, 0}}})
      .Keys("LeftUpperLeg",
            {{0, {legSwing, 0, 0}}, {2 * q, {-legSwing, 0, 0}}, {period, {legSwing, 0, 0}}})
      .Keys("RightLowerLeg", {{0, {10, 0, 0}},
                              {q, {60, 0, 0}},
                              {2 * q, {15, 0, 0}},
                              {3 * q, {10, 0, 0}},
                              {period, {10, 0, 0}}})
      .Keys("LeftLowerLeg", {{0, {15, 0, 0}},
                             {q, {10, 0, 0}},
                             {2 * q, {10, 0, 0}},
                             {3 * q, {60, 0, 0}},
                             {period, {15, 0, 0}}})
      .Keys("RightUpperArm",
            {{0, {armSwing, 0, 8}}, {2 * q, {-armSwing, 0, 8}}, {period, {armSwing, 0, 8}}})
      .Keys("LeftUpperArm",
            {{0, {-armSwing, 0, -8}}, {2 * q, {armSwing, 0, -8}}, {period, {-armSwing, 0, -8}}})
      .Keys("RightLowerArm", {{0, {-40, 0, 0}}, {period, {-40, 0, 0}}})
      .Keys("LeftLowerArm", {{0, {-40, 0, 0}}, {period, {-40, 0, 0}}})
      .Done();
}

// Despite the name it does not end the program: a failure is reported and counted, and the caller
// goes on to the next file.
void WriteOrDie(const Model& m, const std::filesystem::path& path, int& failures) {
  if (!WriteGltf(m, path.string())) {
    std::fprintf(stderr, "kestrune_chargen: cannot write %s\n", path.string().c_str());
    ++failures;
  } else {
    std::printf("wrote %s (%ju bytes)\n", path.string().c_str(),
                static_cast<uintmax_t>(std::filesystem::file_size(path)));
  }
}

Model Hero() {
  Look look{{0.96f, 0.78f, 0.62f, 1},
            {0.15f, 0.45f, 0.85f, 1},
            {0.2f, 0.22f, 0.3f, 1},
            {0.35f, 0.22f, 0.12f, 1},
            {0.95f, 0.8f, 0.15f, 1}};
  Humanoid h = BuildHumanoid("Hero", look, "SwordPlace");
  Idle(h, 2.0f, 2.5f);
  // Cut: wind-up to 0.25 s (the pause event), strike through 0.35 s, recover by 0.6 s.
  ClipBuilder(h, "Cut")
      .Event(0.25f, "PauseCut")
      .Event(0.35f, "DelayedCut")
      .Keys("Spine",
            {{0, {0, 0, 0}}, {0.25f, {-5, -30, 0}}, {0.35f, {10, 35, 0}}, {0.6f, {0, 0, 0}}})
      .Keys("RightUpperArm", {{0, {0, 0, 6}},
                              {0.18f, {-150, 0, 25}},
                              {0.25f, {-160, 0, 25}},
                              {0.35f, {-40, 0, -15}},
                              {0.6f, {0, 0, 6}}})
      .Keys("RightLowerArm",
            {{0, {-10, 0, 0}}, {0.25f, {-60, 0, 0}}, {0.35f, {-5, 0, 0}}, {0.6f, {-10, 0, 0}}})
      .Keys("LeftUpperArm",
            {{0, {0, 0, -6}}, {0.25f, {-30, 0, -30}}, {0.35f, {20, 0, -20}}, {0.6f, {0, 0, -6}}})
      .Keys("RightUpperLeg",
            {{0, {0, 0, 0}}, {0.25f, {-20, 0, 0}}, {0.35f, {-35, 0, 0}}, {0.6f, {0, 0, 0}}})
      .Keys("LeftUpperLeg",
            {{0, {0, 0, 0}}, {0.25f, {15, 0, 0}}, {0.35f, {25, 0, 0}}, {0.6f, {0, 0, 0}}})
      .Keys("LeftLowerLeg",
            {{0, {0, 0, 0}}, {0.25f, {30, 0, 0}}, {0.35f, {40, 0, 0}}, {0.6f, {0, 0, 0}}})
      .Done();
  // Slash: the chain's attack at each checkpoint, a strike from the wind-up with no events.
  ClipBuilder(h, "Slash")
      .Keys("Spine", {{0, {-5, -30, 0}}, {0.1f, {10, 35, 0}}, {0.35f, {0, 0, 0}}})
      .Keys("RightUpperArm", {{0, {-160, 0, 25}}, {0.1f, {-40, 0, -15}}, {0.35f, {0, 0, 6}}})
      .Keys("RightLowerArm", {{0, {-60, 0, 0}}, {0.1f, {-5, 0, 0}}, {0.35f, {-10, 0, 0}}})
      .Done();
  // Loops over 0.8 s. Arms at 120 degrees are raised above the horizontal, since 0 hangs down and
  // 90 points sideways, and the legs swap their poses at half time.
  ClipBuilder(h, "Falling")
      .Keys("RightUpperArm", {{0, {0, 0, 120}}, {0.4f, {0, 0, 100}}, {0.8f, {0, 0, 120}}})
      .Keys("LeftUpperArm", {{0, {0, 0, -120}}, {0.4f, {0, 0, -100}}, {0.8f, {0, 0, -120}}})
      .Keys("RightUpperLeg", {{0, {-30, 0, 0}}, {0.4f, {-10, 0, 0}}, {0.8f, {-30, 0, 0}}})
      .Keys("LeftUpperLeg", {{0, {-10, 0, 0}}, {0.4f, {-30, 0, 0}}, {0.8f, {-10, 0, 0}}})
      .Keys("RightLowerLeg", {{0, {50, 0, 0}}, {0.4f, {20, 0, 0}}, {0.8f, {50, 0, 0}}})
      .Keys("LeftLowerLeg", {{0, {20, 0, 0}}, {0.4f, {50, 0, 0}}, {0.8f, {20, 0, 0}}})
      .Done();
  return h.model;
}

Model Enemy() {
  Look look{{0.55f, 0.75f, 0.45f, 1},
            {0.7f, 0.12f, 0.12f, 1},
            {0.25f, 0.2f, 0.18f, 1},
            {0.18f, 0.18f, 0.2f, 1},
            {0.1f, 0.1f, 0.1f, 1}};
  look.hat = Look::Helmet;
  Humanoid h = BuildHumanoid("Enemy", look, "WeaponPlace");
  Idle(h, 1.6f, 3.0f);
  Stride(h, "Run", 0.6f, 40.0f, 35.0f, 12.0f);
  // The blow comes down at 0.3 s, when the melee enemy's strike is cast.
  ClipBuilder(h, "Attack")
      .Keys("Spine",
            {{0, {0, 0, 0}}, {0.18f, {-5, -25, 0}}, {0.3f, {15, 30, 0}}, {0.7f, {0, 0, 0}}})
      .Keys("RightUpperArm",
            {{0, {0, 0, 6}}, {0.18f, {-165, 0, 20}}, {0.3f, {-30, 0, -10}}, {0.7f, {0, 0, 6}}})
      .Keys("RightLowerArm",
            {{0, {-10, 0, 0}}, {0.18f, {-50, 0, 0}}, {0.3f, {0, 0, 0}}, {0.7f, {-10, 0, 0}}})
      .Done();
  // Equal keys at 0.15 and 0.45 s hold the upper arm level, as linear interpolation would
  // otherwise start lowering it at once. Meanwhile the forearm kicks up by 25 degrees at 0.3 s.
  ClipBuilder(h, "Shoot")
      .Keys("RightUpperArm",
            {{0, {0, 0, 6}}, {0.15f, {-90, 0, 0}}, {0.45f, {-90, 0, 0}}, {0.6f, {0, 0, 6}}})
      .Keys("RightLowerArm", {{0, {-10, 0, 0}},
                              {0.15f, {0, 0, 0}},
                              {0.3f, {-25, 0, 0}},
                              {0.45f, {0, 0, 0}},
                              {0.6f, {-10, 0, 0}}})
      .Keys("Spine", {{0, {0, 0, 0}}, {0.3f, {-6, 0, 0}}, {0.6f, {0, 0, 0}}})
      .Done();
  ClipBuilder(h, "TakeDamage")
      .Keys("Spine", {{0, {0, 0, 0}}, {0.1f, {-22, 0, 5}}, {0.4f, {0, 0, 0}}})
      .Keys("Head", {{0, {0, 0, 0}}, {0.1f, {-25, 0, 0}}, {0.4f, {0, 0, 0}}})
      .Keys("RightUpperArm", {{0, {0, 0, 6}}, {0.1f, {20, 0, 35}}, {0.4f, {0, 0, 6}}})
      .Keys("LeftUpperArm", {{0, {0, 0, -6}}, {0.1f, {20, 0, -35}}, {0.4f, {0, 0, -6}}})
      .Done();
  return h.model;
}

Model Boss() {
  Look look{{0.6f, 0.45f, 0.75f, 1},
            {0.28f, 0.1f, 0.35f, 1},
            {0.12f, 0.1f, 0.14f, 1},
            {0.3f, 0.3f, 0.32f, 1},
            {0.95f, 0.45f, 0.1f, 1}};
  look.hat = Look::Horns;
  look.height = kBossHeight;
  look.bulk = kBossBulk;
  // The empty socket name gives the boss no weapon node. Height and bulk have to be in the look by
  // now, since the call scales offsets and boxes with them.
  Humanoid h = BuildHumanoid("Boss", look, "");
  Idle(h, 2.5f, 4.0f);
  Stride(h, "Walk", 1.2f, 25.0f, 20.0f, 6.0f);
  // A long, plain wind-up: the arms rise overhead and tremble for a second before the slam,
  // which lands as the strike is cast (1.5 s after the trigger, blend included).
  ClipBuilder(h, "Attack")
      .Keys("Spine", {{0, {0, 0, 0}},
                      {0.35f, {8, 0, 0}},
                      {1.0f, {-18, 0, 0}},
                      {1.25f, {-20, 0, 0}},
                      {1.45f, {28, 0, 0}},
                      {1.8f, {28, 0, 0}},
                      {2.3f, {0, 0, 0}}})
      .Keys("Head", {{0, {0, 0, 0}}, {1.0f, {12, 0, 0}}, {1.45f, {-10, 0, 0}}, {2.3f, {0, 0, 0}}})
      .Keys("RightUpperArm", {{0, {0, 0, 6}},
                              {0.35f, {-40, 0, 20}},
                              {1.0f, {-165, 0, 12}},
                              {1.1f, {-172, 0, 10}},
                              {1.2f, {-164, 0, 12}},
                              {1.25f, {-170, 0, 10}},
                              {1.45f, {-30, 0, 5}},
                              {1.8f, {-30, 0, 5}},
                              {2.3f, {0, 0, 6}}})
      .Keys("LeftUpperArm", {{0, {0, 0, -6}},
                             {0.35f, {-40, 0, -20}},
                             {1.0f, {-165, 0, -12}},
                             {1.1f, {-172, 0, -10}},
                             {1.2f, {-164, 0, -12}},
                             {1.25f, {-170, 0, -10}},
                             {1.45f, {-30, 0, -5}},
                             {1.8f, {-30, 0, -5}},
                             {2.3f, {0, 0, -6}}})
      .Keys("RightLowerArm",
            {{0, {-10, 0, 0}}, {1.0f, {-35, 0, 0}}, {1.45f, {0, 0, 0}}, {2.3f, {-10, 0, 0}}})
      .Keys("LeftLowerArm",
            {{0, {-10, 0, 0}}, {1.0f, {-35, 0, 0}}, {1.45f, {0, 0, 0}}, {2.3f, {-10, 0, 0}}})
      .Keys("RightUpperLeg",
            {{0, {0, 0, 0}}, {1.0f, {-12, 0, 0}}, {1.45f, {-28, 0, 0}}, {2.3f, {0, 0, 0}}})
      .Keys("LeftUpperLeg",
            {{0, {0, 0, 0}}, {1.0f, {8, 0, 0}}, {1.45f, {18, 0, 0}}, {2.3f, {0, 0, 0}}})
      .Keys("LeftLowerLeg",
            {{0, {0, 0, 0}}, {1.0f, {15, 0, 0}}, {1.45f, {30, 0, 0}}, {2.3f, {0, 0, 0}}})
      .Done();
  return h.model;
}

// ---- Swords: static meshes, grip at the origin, blade along +y ----

struct SwordLook {
  const char* name;
  glm::vec4 blade, guard, grip;
  // Length and width are full sizes, halved where the boxes are made. The blade starts at y =
  // 0.08, so its point is at 0.08 + length.
  float length, width, taper;  // blade
  float guardWidth;
  // Counts pairs: each step adds one spike on either side.
  int spikes;  // side spikes along the blade
};

Model Sword(const SwordLook& s) {
  Model m;
  m.name = s.name;
  m.nodes.push_back({s.name, -1, {}, glm::quat(1, 0, 0, 0)});
  m.meshNode = 0;
  m.primitives.resize(3);
  m.primitives[0] = {std::string(s.name) + "Blade", s.blade, {}, {}, {}, {}};
  m.primitives[1] = {std::string(s.name) + "Guard", s.guard, {}, {}, {}, {}};
  m.primitives[2] = {std::string(s.name) + "Grip", s.grip, {}, {}, {}, {}};
  const float bladeHalf = s.length * 0.5f;
  const float body = s.length * 0.82f;  // the rest is the tip
  // For SwordBasic, 0.9 long, the body is 0.738 and runs from 0.08 to 0.818; the tip takes the
  // remaining 0.162 up to 0.98.
  AddBox(m.primitives[0], -1, {0, 0.08f + body * 0.5f, 0}, {s.width * 0.5f, body * 0.5f, 0.012f},
         s.taper);
  // Starts at the width the body has narrowed to, so the outline continues. The end is not quite a
  // point: at 2 percent, SwordBasic's top is 0.0014 by 0.00048, and the resulting cross product of
  // about 7e-7 is still above AddBox's limit.
  AddBox(m.primitives[0], -1, {0, 0.08f + body + (s.length - body) * 0.5f, 0},
         {s.width * 0.5f * s.taper, (s.length - body) * 0.5f, 0.012f}, 0.02f);
  for (int i = 0; i < s.spikes; ++i) {
    // Spreads the spikes over 0.7 of the length. SwordFlame has two on a 0.9 blade, so the step is
    // 0.63 / 2 = 0.315 and they sit at 0.2 and 0.515.
    const float y = 0.2f + i * (bladeHalf * 1.4f / std::max(1, s.spikes));
    // The base spans 0.35 to 0.85 of the blade width from the middle, and the shift leans the
    // narrow end outward and up. The call after it is the same with x negated, shift included.
    AddBox(m.primitives[0], -1, {s.width * 0.6f, y, 0}, {s.width * 0.25f, 0.04f, 0.01f}, 0.1f,
           {s.width * 0.2f, 0.03f, 0});
    AddBox(m.primitives[0], -1, {-s.width * 0.6f, y, 0}, {s.width * 0.25f, 0.04f, 0.01f}, 0.1f,
           {-s.width * 0.2f, 0.03f, 0});
  }
  // The parts meet end to end: the guard covers 0.04 to 0.08, where the blade begins, and the grip
  // -0.14 to 0.04. The pommel overlaps the grip's lower end, from -0.17 to -0.13.
  AddBox(m.primitives[1], -1, {0, 0.06f, 0}, {s.guardWidth * 0.5f, 0.02f, 0.035f});
  AddBox(m.primitives[2], -1, {0, -0.05f, 0}, {0.018f, 0.09f, 0.018f});
  AddBox(m.primitives[1], -1, {0, -0.15f, 0}, {0.028f, 0.02f, 0.028f});  // pommel
  return m;
}

}  // namespace
}  // namespace chargen

// Returns 0 when everything was written, 1 when at least one output failed and 2 for a wrong
// argument count. A failed write does not stop the rest.
int main(int argc, char** argv) {
  using namespace chargen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrune_chargen CONTENT_DIR\n");
    return 2;
  }
  const std::filesystem::path content = argv[1];
  const std::filesystem::path dir = content / "models";
  const std::filesystem::path templates = content / "templates";
  std::error_code ec;
  // An existing folder is no error. The error code keeps these calls from throwing; a folder that
  // could not be made shows up as failed writes into it.
  std::filesystem::create_directories(dir, ec);
  std::filesystem::create_directories(templates, ec);
  int failures = 0;
  // The figures' masses are their main bodies' in the character templates (the boss has none
  // of its own); the rig's bones share them.
  const struct {
    Model model;
    const char* file;
    RigSpec rig;
  } figures[] = {
      {Hero(), "hero", {"models/hero.gltf", "HeroRig", 1.0f, 1.0f, 1.0f}},
      {Enemy(), "enemy", {"models/enemy.gltf", "EnemyRig", 1.0f, 1.0f, 3.0f}},
      {Boss(), "boss", {"models/boss.gltf", "BossRig", kBossHeight, kBossBulk, 12.0f}},
  };
  for (const auto& f : figures) {
    WriteOrDie(f.model, dir / (std::string(f.file) + ".gltf"), failures);
    const std::filesystem::path rig = templates / (std::string(f.file) + "_rig.json");
    if (WriteRagdollRig(f.model, f.rig, rig)) {
      std::printf("wrote %s\n", rig.string().c_str());
    } else {
      std::fprintf(stderr, "kestrune_chargen: cannot write %s\n", rig.string().c_str());
      ++failures;
    }
  }
  // Counts as one failure however many of the boss's parts are affected.
  if (!WriteBossParts(dir)) ++failures;
  WriteOrDie(Chest(), dir / "chest.gltf", failures);
  const SwordLook swords[] = {
      {"SwordBasic",
       {0.78f, 0.8f, 0.85f, 1},
       {0.85f, 0.65f, 0.2f, 1},
       {0.4f, 0.25f, 0.12f, 1},
       0.9f,
       0.07f,
       1.0f,
       0.26f,
       0},
      {"SwordKatana",
       {0.9f, 0.92f, 0.95f, 1},
       {0.15f, 0.15f, 0.15f, 1},
       {0.1f, 0.1f, 0.12f, 1},
       1.05f,
       0.045f,
       0.9f,
       0.1f,
       0},
      {"SwordBroad",
       {0.45f, 0.47f, 0.5f, 1},
       {0.55f, 0.3f, 0.1f, 1},
       {0.25f, 0.15f, 0.08f, 1},
       0.85f,
       0.14f,
       0.8f,
       0.4f,
       0},
      {"SwordCrystal",
       {0.3f, 0.9f, 0.95f, 0.9f},
       {0.6f, 0.2f, 0.85f, 1},
       {0.35f, 0.1f, 0.5f, 1},
       0.95f,
       0.09f,
       0.3f,
       0.22f,
       0},
      {"SwordFlame",
       {0.95f, 0.35f, 0.08f, 1},
       {0.95f, 0.75f, 0.1f, 1},
       {0.2f, 0.05f, 0.05f, 1},
       0.9f,
       0.08f,
       0.7f,
       0.3f,
       2},
      {"SwordBone",
       {0.92f, 0.9f, 0.8f, 1},
       {0.35f, 0.3f, 0.25f, 1},
       {0.5f, 0.45f, 0.35f, 1},
       0.8f,
       0.06f,
       0.8f,
       0.18f,
       4},
      {"SwordJade",
       {0.3f, 0.75f, 0.45f, 1},
       {0.85f, 0.7f, 0.3f, 1},
       {0.15f, 0.3f, 0.2f, 1},
       0.95f,
       0.06f,
       0.6f,
       0.2f,
       0},
      {"SwordStorm",
       {0.55f, 0.7f, 1.0f, 1},
       {0.9f, 0.9f, 0.95f, 1},
       {0.2f, 0.25f, 0.45f, 1},
       1.0f,
       0.08f,
       0.5f,
       0.3f,
       1},
      {"SwordObsidian",
       {0.12f, 0.1f, 0.16f, 1},
       {0.75f, 0.1f, 0.15f, 1},
       {0.3f, 0.05f, 0.08f, 1},
       0.95f,
       0.11f,
       0.6f,
       0.34f,
       0},
      {"SwordSerpent",
       {0.55f, 0.85f, 0.2f, 1},
       {0.2f, 0.45f, 0.15f, 1},
       {0.35f, 0.25f, 0.1f, 1},
       1.0f,
       0.07f,
       0.4f,
       0.24f,
       3},
      {"SwordSun",
       {1.0f, 0.85f, 0.35f, 1},
       {0.95f, 0.95f, 0.85f, 1},
       {0.55f, 0.35f, 0.1f, 1},
       1.05f,
       0.1f,
       0.7f,
       0.44f,
       2},
      {"SwordStar",
       {0.85f, 0.8f, 1.0f, 1},
       {0.35f, 0.25f, 0.75f, 1},
       {0.12f, 0.1f, 0.3f, 1},
       1.15f,
       0.09f,
       0.35f,
       0.5f,
       5},
  };
  // Parallel to `swords` by index, so a new sword needs its entry at the same place in both.
  const char* files[] = {"sword_basic",    "sword_katana",  "sword_broad", "sword_crystal",
                         "sword_flame",    "sword_bone",    "sword_jade",  "sword_storm",
                         "sword_obsidian", "sword_serpent", "sword_sun",   "sword_star"};
  // Catches a missing entry, but not a wrong order.
  static_assert(std::size(files) == std::size(swords));
  for (size_t i = 0; i < std::size(swords); ++i)
    WriteOrDie(Sword(swords[i]), dir / (std::string(files[i]) + ".gltf"), failures);
  WriteEnemyWeapons(dir, failures);
  return failures == 0 ? 0 : 1;
}
