#pragma once
// Internal: the GPU copies of textures, and the texture loaded for each material path.

#include <string>
#include <unordered_map>

#include "platform/render/internal/gl_api.h"
#include "platform/render/overlay.h"

namespace engine::render::detail {

class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  /// Needs the GL context current.
  ~GlTextureCache();

  /// The GL texture of `id` (the white one when `id` is unknown), sent again when it changed.
  GLuint Texture(TextureId id, bool repeat);
  /// True for a one-channel texture, which shaders read as white with the channel as alpha.
  static bool IsCoverage(TextureId id);
  /// The texture loaded from a material's path, loaded once; 0 (white) for no path.
  TextureId MaterialTexture(const std::string& path);

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  std::unordered_map<TextureId, GpuTexture> textures_;
  std::unordered_map<std::string, TextureId> materialTextures_;
};

}  // namespace engine::render::detail
