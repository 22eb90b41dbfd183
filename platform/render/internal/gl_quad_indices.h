#pragma once
// Internal: the index buffer of quads (two triangles per four vertices) that sprites and the
// overlay share.

#include <cstdint>

#include "platform/render/internal/gl_api.h"

namespace engine::render::detail {

class GlQuadIndices {
 public:
  GlQuadIndices() = default;
  GlQuadIndices(const GlQuadIndices&) = delete;
  GlQuadIndices& operator=(const GlQuadIndices&) = delete;
  /// Needs the GL context current.
  ~GlQuadIndices();

  /// Names the buffer, so vertex arrays can bind it before it holds indices.
  void Create();
  GLuint Buffer() const { return buffer_; }
  /// Grows the buffer (at least doubling) to hold `quads` quads.
  void Ensure(uint32_t quads);

 private:
  GLuint buffer_ = 0;
  uint32_t capacity_ = 0;  // quads
};

}  // namespace engine::render::detail
