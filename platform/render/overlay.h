#pragma once
// What the interface hands the renderer each frame: textured, tinted quads in screen pixels
// (origin bottom-left), drawn in list order over the 3D frame. Textures are CPU images kept in
// the running engine context's store (freed with it), or made on demand (font atlases); the GL
// renderer uploads them on first use, the headless run never does.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using TextureId = uint32_t;  // 0 is a 1x1 white texture

struct OverlayQuad {
  glm::vec2 min{0.0f}, max{0.0f};                  // screen pixels
  glm::vec2 uvMin{0.0f, 0.0f}, uvMax{1.0f, 1.0f};  // uv (0,0) is the image's bottom-left
  glm::vec4 color{1.0f};                           // multiplies the texture; alpha included
  TextureId texture = 0;
};

class OverlayList {
 public:
  void Add(const OverlayQuad& quad) { quads_.push_back(quad); }
  void Clear() { quads_.clear(); }
  const std::vector<OverlayQuad>& Quads() const { return quads_; }

 private:
  std::vector<OverlayQuad> quads_;
};

struct TextureImage {
  int width = 0, height = 0;
  int channels = 4;             // 4: RGBA8; 1: coverage, drawn as white with that alpha
  std::vector<uint8_t> pixels;  // rows bottom-up, `channels` bytes a pixel; empty when made
  std::function<std::vector<uint8_t>()> make;  // pixels made for an upload and not kept
  uint64_t version = 0;                        // bumped when the pixels change
  std::string source;
};

namespace textures {
/// Loads a PNG (cached by path, and by the file a content id names); 0 with one log line when
/// it cannot be read. Only its size is kept: its pixels are decoded again for an upload.
TextureId LoadPng(const std::string& path);
/// Decodes a PNG file's bytes to RGBA8 rows bottom-up; false with `why` for bytes that are no
/// PNG, or a picture larger than the texture limit.
bool DecodePng(std::string_view bytes, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string& why);
/// A new texture from pixels (rows bottom-up, RGBA8).
TextureId Create(int width, int height, std::vector<uint8_t> rgba, std::string name = "");
void Update(TextureId id, std::vector<uint8_t> rgba);
/// A one-channel coverage texture whose pixels `make` gives (rows bottom-up) each time a
/// renderer uploads it; the store keeps none, so a run that draws nothing never makes them.
TextureId CreateCoverage(int width, int height, std::function<std::vector<uint8_t>()> make,
                         std::string name = "");
/// The pixels of `image`, made when they are not kept.
std::vector<uint8_t> PixelsOf(const TextureImage& image);
/// Frees a texture's pixels: it becomes one white pixel (for a loop that makes textures
/// without end, such as a fuzz target; ids stay valid).
void Release(TextureId id);
const TextureImage* Get(TextureId id);
/// Folder that relative PNG paths are also looked up in (the content folder).
void SetSearchRoot(std::string root);
/// Maps a path that is no file to one (a content id to its file); tried before the search root.
void SetPathResolver(std::function<std::string(const std::string&)> resolve);
}  // namespace textures

}  // namespace engine
