#pragma once
// The ragdoll rig of a generated humanoid: a template over its model with a body and collider
// on each main bone and a joint to the bone above it, with the limits of a human body. The
// bodies start kinematic and the colliders off; a RagdollController lets them go.

#include <filesystem>
#include <string>

#include "tools/chargen/gltf_writer.h"

namespace chargen {

struct RigSpec {
  std::string model;     // the model's content id, e.g. "models/enemy.gltf"
  std::string rootName;  // the template root's name, e.g. "EnemyRig"
  float height = 1.0f;   // the figure's scale and width, as it was built
  float bulk = 1.0f;
  float mass = 1.0f;  // the whole figure's [kg]; the bones share it
};

/// Writes the rig template of `model` (built by BuildHumanoid) to `path`; false on failure.
bool WriteRagdollRig(const Model& model, const RigSpec& spec, const std::filesystem::path& path);

}  // namespace chargen
