// An image file, decoded as the game decodes its sprites and textures.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string why;
  engine::textures::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), width,
                              height, rgba, why);
  return 0;
}
