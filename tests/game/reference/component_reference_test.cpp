// The designer's reference is printed from the registry; the checked-in copy must not drift.

#include "platform/content/component_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/game_types.h"
#include "platform/app/engine_systems.h"

namespace {

TEST(ComponentReference, DocsMatchTheRegistry) {
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  const std::string printed = engine::content::ComponentReference();
  std::ifstream file(std::string(KESTRUNE_SOURCE_DIR) + "/docs/components.md");
  ASSERT_TRUE(file) << "docs/components.md is missing";
  std::stringstream checkedIn;
  checkedIn << file.rdbuf();
  EXPECT_TRUE(printed == checkedIn.str())
      << "docs/components.md differs from the registry; regenerate it with\n"
         "  kestrune check --components > docs/components.md";
  // Type names read as the designer writes them, never as the compiler mangles them.
  EXPECT_EQ(printed.find("N6engine"), std::string::npos);
}

}  // namespace
