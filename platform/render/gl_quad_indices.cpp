/*
 * Keeps one element buffer of quad indices, two triangles for each four vertices, that several
 * passes can share. Ensure only grows it and refills the same buffer object, so a vertex array
 * that recorded the buffer once stays valid.
 */
#include "platform/render/internal/gl_quad_indices.h"

#include <algorithm>
#include <vector>

namespace engine::render::detail {

GlQuadIndices::~GlQuadIndices() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void GlQuadIndices::Create() { glGenBuffers(1, &buffer_); }

void GlQuadIndices::Ensure(uint32_t quads) {
  if (quads <= capacity_) return;
  // At least doubling keeps slowly rising counts from rebuilding the buffer at each call.
  uint32_t capacity = std::max(quads, capacity_ * 2);
  std::vector<uint32_t> indices(size_t(capacity) * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11.
    uint32_t v = q * 4;
    uint32_t* i = &indices[size_t(q) * 6];
    i[0] = v;
    i[1] = v + 1;
    i[2] = v + 2;
    i[3] = v;
    i[4] = v + 2;
    i[5] = v + 3;
  }
  // The element buffer binding belongs to the bound vertex array, so none may be bound here or its
  // own binding would be replaced.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  capacity_ = capacity;
}

}  // namespace engine::render::detail
