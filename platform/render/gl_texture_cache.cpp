/*
 * Turns image ids into GL textures, uploading an image when it is first asked for and again when
 * its version changes. Material paths are resolved to ids through a second map, so a file is
 * loaded at most once per path. The cache owns the GL textures and frees them in its destructor.
 */
#include "platform/render/internal/gl_texture_cache.h"

#include <cstdint>
#include <vector>

namespace engine::render::detail {

GlTextureCache::~GlTextureCache() {
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

GLuint GlTextureCache::Texture(TextureId id, bool repeat) {
  const TextureImage* image = textures::Get(id);
  // An unknown id becomes 0 before the lookup, so all of them share image 0's entry instead of
  // each making a texture. Image 0 must therefore exist.
  if (!image) image = textures::Get(0), id = 0;
  GpuTexture& t = textures_[id];
  // A hit binds nothing, so callers bind the returned name themselves.
  if (t.id && t.version == image->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.version = image->version;
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows are packed without padding. At GL's default alignment of 4, a one-channel image 5 pixels
  // wide would be read as 8 bytes a row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  {
    // A made image's pixels live only for the upload.
    std::vector<uint8_t> made;
    const uint8_t* pixels = image->pixels.data();
    if (image->make) pixels = (made = textures::PixelsOf(*image)).data();
    bool coverage = image->channels == 1;
    // One-channel images are stored as red only, a quarter of the RGBA size.
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, image->width, image->height, 0,
                 coverage ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t.id;
}

bool GlTextureCache::IsCoverage(TextureId id) {
  const TextureImage* image = textures::Get(id);
  return image && image->channels == 1;
}

TextureId GlTextureCache::MaterialTexture(const std::string& path) {
  if (path.empty()) return 0;
  auto it = materialTextures_.find(path);
  if (it != materialTextures_.end()) return it->second;
  TextureId id = textures::LoadPng(path);  // logs once; a failure stays white
  // Stored whatever the load gave, so a path that failed is not tried again.
  materialTextures_[path] = id;
  return id;
}

}  // namespace engine::render::detail
