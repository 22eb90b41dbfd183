// A glTF model (a .glb when it starts as one, else a .gltf), with Draco-compressed meshes,
// loaded and imported into a world as content models are.
#include <cstring>
#include <string>

#include "platform/anim/model_import.h"
#include "platform/content/content.h"
#include "platform/core/engine_context.h"
#include "platform/core/world.h"
#include "tests/fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
  const std::string id = fuzz::WriteContentInput(binary ? "model.glb" : "model.gltf", data, size);
  engine::anim::ClearModelCache();
  engine::World& world = engine::Running().Get<engine::World>();
  engine::anim::ImportResult imported =
      engine::anim::ImportModel(engine::content::PathOf(id), world);
  engine::anim::ClearModelCache();
  if (imported.root) world.DestroyPrototype(imported.root);
  return 0;
}
