// An object template, as a scene's "template" reference loads it.
#include "platform/content/content.h"
#include "platform/core/world.h"
#include "tests/fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  const std::string id = fuzz::WriteContentInput("template.json", data, size);
  engine::ContentError error;
  engine::content::LoadTemplate(id, engine::Running().Get<engine::World>(), error);
  engine::content::Forget(id, engine::Running().Get<engine::World>());
  return 0;
}
