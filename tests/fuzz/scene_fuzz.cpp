// A scene file as `kestrune check` and the scene load read it.
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "tests/fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  const std::string id = fuzz::WriteContentInput("scene.json", data, size);
  engine::ContentError error;
  // The scene itself is never cached; the shipped templates it uses stay cached between inputs.
  engine::content::CheckScene(id, engine::Running().Get<engine::World>(), error);
  return 0;
}
