#pragma once
// Internal: small meshes that move (cut halves, props) gathered each frame into one stream
// buffer in world space, so many of them cost one draw. Each vertex carries a colour slot, as
// a mesh's own vertices carry their sub-mesh, so up to kMaxSlots colour sets share a draw.

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_api.h"

namespace engine::render::detail {

class GlDynamicBatch {
 public:
  /// Meshes of more vertices are drawn as they are: copying them each frame costs more than
  /// the draw it saves.
  static constexpr size_t kMaxVertices = 3000;

  struct Slot {  // one colour set
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};  // w: 1 for flat shading
    bool operator==(const Slot&) const = default;
  };

  GlDynamicBatch() = default;
  GlDynamicBatch(const GlDynamicBatch&) = delete;
  GlDynamicBatch& operator=(const GlDynamicBatch&) = delete;
  /// Needs the GL context current.
  ~GlDynamicBatch();

  /// Whether `item` may join a batch: a small, unskinned, opaque mesh.
  static bool Takes(const DrawItem& item);
  /// The colour set of each sub-mesh `item` draws, in its slot order ([0] for one sub-mesh).
  static int SlotsOf(const DrawItem& item, Slot out[kMaxSlots]);

  void Clear();
  /// Adds the item's triangles in world space; false (nothing added) when its colour sets do
  /// not fit in the slots left. `colours` false: positions only matter (the shadow map).
  bool Add(const DrawItem& item, bool colours);
  bool Empty() const { return indices_.empty(); }
  const Slot* Slots() const { return slots_; }
  int SlotCount() const { return slotCount_; }
  /// One draw of what was added, with the bound program (its model matrix the identity);
  /// returns the triangle count.
  int Draw();

 private:
  struct Vertex {  // as the mesh cache's vertices: 36 bytes
    glm::vec3 position, normal;
    glm::vec2 uv;
    uint32_t slot;
  };
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<uint32_t> remap_;
  Slot slots_[kMaxSlots];
  int slotCount_ = 0;
};

}  // namespace engine::render::detail
