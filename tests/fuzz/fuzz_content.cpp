#include "tests/fuzz/fuzz_content.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/game_types.h"
#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {
fs::path& Root() {
  static fs::path root;
  return root;
}
}  // namespace

void InitContent() {
  if (!Root().empty()) return;
  engine::SetLogToStderr(false);
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  // The shipped files by link, so inputs may use every template, material and model.
  char pattern[] = "/tmp/kestrune-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  Root() = pattern;
  const fs::path shipped = fs::path(KESTRUNE_SOURCE_DIR) / "content";
  for (const auto& entry : fs::directory_iterator(shipped))
    fs::create_symlink(entry.path(), Root() / entry.path().filename());
  fs::create_directory(Root() / "fuzz");
  engine::content::SetRoot(Root().string());
  engine::ContentError error;
  if (!engine::content::LoadProjectSettings(error)) {
    std::fprintf(stderr, "fuzz: %s\n", error.Message().c_str());
    std::abort();
  }
  // Kept to the end of the process: the handle tables it uses go first at exit.
  static engine::World* world = new engine::World();
  (void)world;
  // The folder goes when the process ends normally (libFuzzer exits through exit()).
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Root(), ec);
  });
}

std::string WriteContentInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string id = "fuzz/" + name;
  std::ofstream out(Root() / id, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return id;
}

}  // namespace fuzz
