// An animator controller file, read as the content loader reads it (its model path included).
#include "platform/anim/animator_controller.h"
#include "platform/content/content.h"
#include "tests/fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  const std::string id = fuzz::WriteContentInput("controller.json", data, size);
  engine::anim::ReadAnimatorController(engine::content::PathOf(id), engine::content::Root());
  return 0;
}
