#include "platform/render/overlay.h"

#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/core/engine_context.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace engine::textures {
namespace {

// Largest picture a texture may be: 4096 x 4096, four times the largest the game ships.
constexpr std::int64_t kMaxTexturePixels = 4096 * 4096;

// The textures of one engine context: freed with it, never seen by another.
struct Store {
  std::vector<TextureImage> images;
  std::map<std::string, TextureId> byPath;
  std::string root;
  Store() {
    TextureImage white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    white.version = 1;
    white.source = "white";
    images.push_back(std::move(white));
  }
};

Store& GetStore() { return Running().State<Store>(); }

// Registered once at start-up (the content module's id to file mapping); it holds no game's state.
std::function<std::string(const std::string&)>& Resolver() {
  static std::function<std::string(const std::string&)> resolve;
  return resolve;
}

}  // namespace

void SetSearchRoot(std::string root) { GetStore().root = std::move(root); }
void SetPathResolver(std::function<std::string(const std::string&)> resolve) {
  Resolver() = std::move(resolve);
}

namespace {

// The file's pixels, or why not.
bool ReadPng(const std::string& file, int& w, int& h, std::vector<uint8_t>& rgba,
             std::string& why) {
  std::string bytes;
  if (!ReadRegularFile(file, kMaxImageFileBytes, bytes, why)) {
    why = "it " + why;
    return false;
  }
  return DecodePng(bytes, w, h, rgba, why);
}

}  // namespace

TextureId LoadPng(const std::string& path) {
  Store& store = GetStore();
  if (auto it = store.byPath.find(path); it != store.byPath.end()) return it->second;
  std::string file = path;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && Resolver()) file = Resolver()(path);
  if (!std::filesystem::exists(file, ec) && !store.root.empty() &&
      std::filesystem::path(path).is_relative())
    file = (std::filesystem::path(store.root) / path).string();
  // A content id and its file's path name one texture.
  if (auto it = store.byPath.find(file); it != store.byPath.end())
    return store.byPath[path] = it->second;
  int w = 0, h = 0;
  std::string why;
  std::vector<uint8_t> rgba;
  if (!ReadPng(file, w, h, rgba, why)) {
    LogError("texture: cannot read PNG '" + path + "': " + why);
    return 0;
  }
  // Read whole to check it, then let go: a renderer decodes the file again for its upload, so
  // no copy stays on the CPU side (and a headless run keeps none at all).
  rgba = {};
  store.images.push_back({});
  TextureImage& image = store.images.back();
  image.width = w;
  image.height = h;
  image.make = [file, w, h] {
    int fileW = 0, fileH = 0;
    std::string failed;
    std::vector<uint8_t> pixels;
    if (!ReadPng(file, fileW, fileH, pixels, failed) || fileW != w || fileH != h) pixels.clear();
    return pixels;
  };
  image.version = 1;
  image.source = path;
  const TextureId id = TextureId(store.images.size() - 1);
  store.byPath[path] = store.byPath[file] = id;
  return id;
}

bool DecodePng(std::string_view bytes, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string& why) {
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > kMaxImageFileBytes) {
    why = "larger than " + std::to_string(kMaxImageFileBytes) + " bytes";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  // The header is read first: a small file may claim a picture too large to decode.
  if (stbi_info_from_memory(data, size, &w, &h, &channels) &&
      std::int64_t(w) * h > kMaxTexturePixels) {
    why = std::to_string(w) + "x" + std::to_string(h) + " is more than " +
          std::to_string(kMaxTexturePixels) + " pixels";
    return false;
  }
  // GL's first row is the bottom one, as our images keep them.
  stbi_set_flip_vertically_on_load(1);
  uint8_t* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  stbi_set_flip_vertically_on_load(0);
  if (!pixels) {
    why = stbi_failure_reason();
    return false;
  }
  rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  width = w;
  height = h;
  return true;
}

TextureId Create(int width, int height, std::vector<uint8_t> rgba, std::string name) {
  Store& store = GetStore();
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    LogError("texture: '" + name + "' has " + std::to_string(rgba.size()) +
             " bytes, not width x height x 4");
    return 0;
  }
  TextureImage image;
  image.width = width;
  image.height = height;
  image.pixels = std::move(rgba);
  image.version = 1;
  image.source = std::move(name);
  store.images.push_back(std::move(image));
  return TextureId(store.images.size() - 1);
}

TextureId CreateCoverage(int width, int height, std::function<std::vector<uint8_t>()> make,
                         std::string name) {
  Store& store = GetStore();
  if (width <= 0 || height <= 0 || !make) {
    LogError("texture: '" + name + "' has no size or no pixels");
    return 0;
  }
  TextureImage image;
  image.width = width;
  image.height = height;
  image.channels = 1;
  image.make = std::move(make);
  image.version = 1;
  image.source = std::move(name);
  store.images.push_back(std::move(image));
  return TextureId(store.images.size() - 1);
}

std::vector<uint8_t> PixelsOf(const TextureImage& image) {
  size_t size = size_t(image.width) * size_t(image.height) * size_t(image.channels);
  if (!image.make) return image.pixels;
  std::vector<uint8_t> pixels = image.make();
  if (pixels.size() != size) {
    LogError("texture: '" + image.source + "' made the wrong number of bytes");
    pixels.assign(size, 0);
  }
  return pixels;
}

void Release(TextureId id) {
  Store& store = GetStore();
  if (id == 0 || id >= store.images.size()) return;
  TextureImage& image = store.images[id];
  image.width = image.height = 1;
  image.channels = 4;
  image.make = nullptr;
  image.pixels = std::vector<uint8_t>{255, 255, 255, 255};  // a new buffer: the old one is freed
  ++image.version;
}

void Update(TextureId id, std::vector<uint8_t> rgba) {
  Store& store = GetStore();
  if (id == 0 || id >= store.images.size()) {
    LogError("texture: update of unknown texture " + std::to_string(id));
    return;
  }
  TextureImage& image = store.images[id];
  if (image.channels != 4 || rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
    LogError("texture: update of '" + image.source + "' with the wrong size");
    return;
  }
  image.pixels = std::move(rgba);
  image.make = nullptr;
  ++image.version;
}

const TextureImage* Get(TextureId id) {
  Store& store = GetStore();
  return id < store.images.size() ? &store.images[id] : nullptr;
}

}  // namespace engine::textures
