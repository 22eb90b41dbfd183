#pragma once
// A small glTF 2.0 writer for generated low-poly models: a node tree, box-built meshes with
// flat colours, one optional skin and keyframed rotation clips with events (kept in the
// animation's "extras", which the importer reads back). Input is in our scene space
// (left-handed, +x right); the writer mirrors x into glTF's right-handed space, which the
// importer mirrors back.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace chargen {

struct Node {
  std::string name;
  int parent = -1;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Flat-shaded geometry for one colour: triangles with face normals, each vertex on one joint.
struct Primitive {
  std::string material;
  glm::vec4 color{1.0f};
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<uint16_t> joints;  // one joint per vertex (weight 1), empty for static meshes
  std::vector<uint16_t> indices;
};

struct Key {
  float time;
  glm::quat rotation;
};

struct Track {
  int node;
  std::vector<Key> keys;
};

/// A method called by name when playback crosses `time`.
struct Event {
  float time;
  std::string method;
};

struct Clip {
  std::string name;
  std::vector<Track> tracks;
  std::vector<Event> events;  // in time order
};

struct Model {
  std::string name;
  std::vector<Node> nodes;  // node 0 is the scene root
  int meshNode = -1;        // node that carries the mesh
  std::vector<int> joints;  // skin joints (node indices); empty for a static model
  std::vector<Primitive> primitives;
  std::vector<Clip> clips;
};

/// Writes `model` as a .gltf with an embedded base64 buffer; false when the file cannot be written.
bool WriteGltf(const Model& model, const std::string& path);

}  // namespace chargen
