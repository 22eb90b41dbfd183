#include "tests/fuzz/fuzz_content.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/game_types.h"
#include "platform/app/engine_systems.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/log.h"
#include "platform/core/running_context.h"
#include "platform/core/world.h"
#include "tests/support/temp_folder.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {
// Removed when the process ends normally (libFuzzer exits through exit()).
kestrune::testing::TempFolder& Folder() {
  static kestrune::testing::TempFolder folder("kestrune-fuzz");
  return folder;
}
const fs::path& Root() { return Folder().Path(); }
}  // namespace

void InitContent() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::SetLogToStderr(false);
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  // The shipped files by link, so inputs may use every template, material and model.
  if (!Folder().Ok()) std::abort();
  const fs::path shipped = fs::path(KESTRUNE_SOURCE_DIR) / "content";
  for (const auto& entry : fs::directory_iterator(shipped))
    fs::create_symlink(entry.path(), Root() / entry.path().filename());
  fs::create_directory(Root() / "fuzz");
  engine::content::SetRoot(Root().string());
  // Kept to the end of the process (libFuzzer exits through exit()), and running throughout.
  static engine::EngineContext* context = new engine::EngineContext();
  static engine::RunningContext running(*context);
  static engine::World* world = new engine::World(*context);
  (void)world;
  // Saved sound switches are applied to the mixer (no output is opened).
  static engine::audio::AudioSystem* audio = new engine::audio::AudioSystem();
  context->Provide(*audio);
  // The context's settings: the inputs' layer and tag names are the shipped ones.
  engine::ContentError error;
  if (!engine::content::LoadProjectSettings(error)) {
    std::fprintf(stderr, "fuzz: %s\n", error.Message().c_str());
    std::abort();
  }
}

std::string WriteContentInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string id = "fuzz/" + name;
  std::ofstream out(Root() / id, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return id;
}

}  // namespace fuzz
