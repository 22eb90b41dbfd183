// A material file, and a data asset file of the sword type read through the same loader.
#include "game/economy/weapon.h"
#include "platform/content/content.h"
#include "platform/core/material.h"
#include "platform/core/world.h"
#include "tests/fuzz/fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InitContent();
  const std::string id = fuzz::WriteContentInput("material.json", data, size);
  engine::ContentError error;
  engine::content::LoadAsset<engine::Material>(id, error);
  engine::content::LoadAsset<game::Weapon>(id, error);
  engine::content::Forget(id, engine::Running().Get<engine::World>());
  return 0;
}
