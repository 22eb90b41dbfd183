// `kestrune check` reads the fonts and images a scene's components load at run time with the
// game's loaders: damaged ones passed the check and then crashed or blanked the game.

#include "platform/app/asset_check.h"

#include <gtest/gtest.h>

#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/font.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

TEST(AssetCheck, DamagedFontsAndImagesFailTheCheckWithTheirPlace) {
  RegisterModuleTypes();
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  content::SetRoot(KESTRUNE_SOURCE_DIR "/tests/platform/app/fixtures/damaged_assets");
  content::SetObjectCheck(CheckObjectAssets);
  const struct {
    const char* scene;
    const char* place;  // empty: the scene passes
    const char* expected;
  } cases[] = {
      {"scenes/sound.json", "", ""},
      {"scenes/font_empty.json", "Canvas/Label.Text.font", "a readable TrueType font"},
      {"scenes/font_cut.json", "Canvas/Label.Text.font", "not \"fonts/cut.ttf\""},
      {"scenes/sprite_cut.json", "Canvas/Icon.Image.sprite", "a readable PNG image"},
      {"scenes/texture_cut.json", "Crate.MeshRenderer.materials", "cut.png"},
  };
  kestrune::testing::TestWorld world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ContentError error;
    const bool ok = content::CheckScene(c.scene, world, error);
    EXPECT_EQ(ok, *c.place == '\0') << error.Message();
    if (ok) continue;
    EXPECT_EQ(error.file, c.scene);
    EXPECT_EQ(error.place, c.place);
    EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Message();
  }
  content::SetObjectCheck({});
  content::ClearCaches();
  ui::ClearFontCache();
}

}  // namespace
}  // namespace engine
