// `kestrune check` reads the fonts and images a scene's components load at run time with the
// game's loaders: damaged ones passed the check and then crashed or blanked the game.

#include "platform/app/asset_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/anim/model_import.h"
#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/ui/font.h"
#include "tests/platform/app/scene_check_cases.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Points the content root at a fixture folder, installs CheckObjectAssets as the check of each
// object, and gives ExpectSceneChecks rows of a scene, the place of its error and part of the
// error's text. The sound scene has neither place nor text and serves as the control: without it,
// a check that refused every scene would pass here too.
TEST(AssetCheck, DamagedFontsAndImagesFailTheCheckWithTheirPlace) {
  RegisterModuleTypes();
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  content::SetRoot(KESTRUNE_SOURCE_DIR "/tests/platform/app/fixtures/damaged_assets");
  content::SetObjectCheck(CheckObjectAssets);
  kestrune::testing::ExpectSceneChecks({
      {"scenes/sound.json", "", ""},
      {"scenes/font_empty.json", "Canvas/Label.Text.font", "a readable TrueType font"},
      {"scenes/font_cut.json", "Canvas/Label.Text.font", "not \"fonts/cut.ttf\""},
      {"scenes/sprite_cut.json", "Canvas/Icon.Image.sprite", "a readable PNG image"},
      {"scenes/texture_cut.json", "Crate.MeshRenderer.materials", "cut.png"},
  });
  // The root, the object check and the caches are set through free functions, so they outlive this
  // test. An empty function removes the check, and the caches drop what was read from the damaged
  // fixtures.
  content::SetObjectCheck({});
  content::ClearCaches();
  ui::ClearFontCache();
}

// The hero's cut lands on its clip's "DelayedCut" event; renamed in the model, the check passed
// and the hero never cut.
class CutReceiver : public Component {
 public:
  // The bodies stay empty because the scene is only checked and never played: what counts is that
  // the methods are registered under the names of the model's events.
  void DelayedCut() {}
  void PauseCut() {}
};

TEST(AssetCheck, AnAnimationEventNoComponentAnswersFailsTheCheck) {
  RegisterModuleTypes();
  // The scene JSON finds the component by this registered string. Drives must list the parameters
  // the hero's controller has, or the unchanged scene would be refused for a parameter nothing
  // sets, as the next test shows.
  TypeBuilder<CutReceiver>("CutReceiver")
      .Method("DelayedCut", &CutReceiver::DelayedCut)
      .Method("PauseCut", &CutReceiver::PauseCut)
      .Drives({"isGrounded", "Cut", "Attack"})
      .Register();
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  kestrune::testing::TempFolder folder("kestrune-events");
  ASSERT_TRUE(folder.Ok());
  namespace fs = std::filesystem;
  const fs::path dir = folder.Path();
  // An ofstream creates no folders, so these must exist before the files below are written.
  for (const char* sub : {"models", "controllers", "scenes"}) fs::create_directory(dir / sub);
  std::string model, controller;
  {
    std::ifstream m(KESTRUNE_SOURCE_DIR "/content/models/hero.gltf");
    model.assign(std::istreambuf_iterator<char>(m), {});
    std::ifstream c(KESTRUNE_SOURCE_DIR "/content/controllers/hero.json");
    controller.assign(std::istreambuf_iterator<char>(c), {});
  }
  // Guards the replace below: with no match, find gives npos and std::string::replace throws
  // instead of failing the test with a clear line.
  ASSERT_NE(model.find("\"DelayedCut\""), std::string::npos);
  std::string renamed = model;
  // 12 is the length of the old name with its quotes: 10 letters and 2 quotes. Matching the quotes
  // keeps a longer name that contains this one out of it.
  renamed.replace(renamed.find("\"DelayedCut\""), 12, "\"DelayedCutt\"");
  // Each temporary stream closes at the end of its statement, so the files are complete on disk
  // before CheckScene reads them.
  std::ofstream(dir / "models/hero.gltf") << model;
  std::ofstream(dir / "models/renamed.gltf") << renamed;
  std::ofstream(dir / "controllers/hero.json") << controller;
  std::string other = controller;
  // 9 is the length of "hero.gltf". The second controller differs from the first only in the model
  // it names, so its parameters still match what CutReceiver drives.
  other.replace(other.find("hero.gltf"), 9, "renamed.gltf");
  std::ofstream(dir / "controllers/renamed.json") << other;
  for (const char* name : {"hero", "renamed"})
    std::ofstream(dir / "scenes" / (std::string(name) + ".json"))
        << R"({ "name": "S", "objects": [ { "name": "Hero", "components": [
             { "type": "Animator", "fields": { "controller": "controllers/)"
        << name << R"(.json" } }, { "type": "CutReceiver" } ] } ] })";
  // From here on relative paths resolve in the temporary folder, so "models/hero.gltf" means the
  // copy written above.
  content::SetRoot(dir.string());
  content::SetObjectCheck(CheckObjectAssets);
  kestrune::testing::TestWorld world;
  ContentError error;
  // The unchanged copy has to pass first; that leaves the renamed event as the only cause for the
  // refusal that follows.
  EXPECT_TRUE(content::CheckScene("scenes/hero.json", world, error)) << error.Message();
  EXPECT_FALSE(content::CheckScene("scenes/renamed.json", world, error));
  // The event is in the model, but the error names the scene's field that leads there:
  // Animator.controller, then controllers/renamed.json, then models/renamed.gltf.
  EXPECT_EQ(error.place, "Hero.Animator.controller");
  EXPECT_NE(error.expected.find("not \"DelayedCutt\""), std::string::npos) << error.Message();
  content::SetObjectCheck({});
  content::ClearCaches();
  // The next test uses the same relative model path under another folder, so models read from this
  // one are dropped.
  anim::ClearModelCache();
}

// The hero's controller sets "isGrounded", "Cut" and "Attack" by name. A parameter renamed in
// the controller, or in the code that sets it, passed the check and the animation never played.
class HeroDriver : public Component {
 public:
  void DelayedCut() {}
  void PauseCut() {}
};
// Inherits both event methods, so the animation events stay answered and only the driven
// parameters can cause a refusal.
class RenamedDriver : public HeroDriver {};

TEST(AssetCheck, AnAnimatorParameterNothingSetsOrTheControllerLacksFailsTheCheck) {
  RegisterModuleTypes();
  TypeBuilder<HeroDriver>("HeroDriver")
      .Method("DelayedCut", &HeroDriver::DelayedCut)
      .Method("PauseCut", &HeroDriver::PauseCut)
      .Drives({"isGrounded", "Cut", "Attack"})
      .Register();
  // "Cutt" is missing from the controller, while its "Cut" and "Attack" are now set by nothing.
  // The last case expects the error to name "Cutt", the parameter the code sets.
  TypeBuilder<RenamedDriver>("RenamedDriver")
      .Method("DelayedCut", &RenamedDriver::DelayedCut)
      .Method("PauseCut", &RenamedDriver::PauseCut)
      .Drives({"isGrounded", "Cutt"})
      .Register();
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  kestrune::testing::TempFolder folder("kestrune-parameters");
  ASSERT_TRUE(folder.Ok());
  namespace fs = std::filesystem;
  const fs::path dir = folder.Path();
  for (const char* sub : {"models", "controllers", "scenes"}) fs::create_directory(dir / sub);
  std::string controller;
  {
    std::ifstream m(KESTRUNE_SOURCE_DIR "/content/models/hero.gltf");
    std::ofstream(dir / "models/hero.gltf") << m.rdbuf();
    std::ifstream c(KESTRUNE_SOURCE_DIR "/content/controllers/hero.json");
    controller.assign(std::istreambuf_iterator<char>(c), {});
  }
  // The parameter and the conditions that read it, renamed together.
  std::string renamed = controller;
  for (const auto& [from, to] : {std::pair{R"("name": "Cut", "type")", R"("name": "Cutt", "type")"},
                                 std::pair{R"("parameter": "Cut")", R"("parameter": "Cutt")"}}) {
    // A pattern that matched nothing would leave the copy equal to the original, and the renamed
    // case would then test nothing.
    ASSERT_NE(renamed.find(from), std::string::npos) << from;
    // The search resumes one character after each replacement. It can't match its own output,
    // because "Cutt" has a second t where the pattern has the closing quote.
    for (size_t at = renamed.find(from); at != std::string::npos; at = renamed.find(from, at + 1))
      renamed.replace(at, std::string_view(from).size(), to);
  }
  std::ofstream(dir / "controllers/hero.json") << controller;
  std::ofstream(dir / "controllers/renamed.json") << renamed;
  std::string extra = controller;
  // Inserted in front of the "Attack" entry with its own trailing comma, which keeps the parameter
  // list valid JSON.
  extra.insert(extra.find("{\"name\": \"Attack\""), R"({"name": "Dance", "type": "trigger"}, )");
  std::ofstream(dir / "controllers/extra.json") << extra;
  // The controller is a file name without its extension and the driver a registered type name;
  // both are pasted into the scene's JSON.
  struct Case {
    const char* name;
    const char* controller;
    const char* driver;
    const char* refusal;  // empty: passes
  };
  // The controller with the renamed parameter breaks two rules at once: HeroDriver sets a "Cut"
  // that is gone, and nothing sets "Cutt". The row expects the first to be reported.
  const Case cases[] = {
      {"shipped", "hero", "HeroDriver", ""},
      {"renamed in the controller", "renamed", "HeroDriver",
       "the parameter \"Cut\" that HeroDriver sets (controllers/renamed.json)"},
      {"a parameter nothing sets", "extra", "HeroDriver", "not \"Dance\" (controllers/extra.json)"},
      {"renamed in the code", "hero", "RenamedDriver",
       "the parameter \"Cutt\" that RenamedDriver sets (controllers/hero.json)"},
  };
  content::SetRoot(dir.string());
  content::SetObjectCheck(CheckObjectAssets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both names go into the path, as in scenes/HeroDriver-extra.json, so each case writes and
    // reads a scene of its own.
    const std::string scene = std::string("scenes/") + c.driver + "-" + c.controller + ".json";
    std::ofstream(dir / scene) << R"({ "name": "S", "objects": [ { "name": "Hero", "components": [
        { "type": "Animator", "fields": { "controller": "controllers/)"
                               << c.controller << R"(.json" } }, { "type": ")" << c.driver
                               << R"(" } ] } ] })";
    kestrune::testing::TestWorld world;
    ContentError error;
    const bool passed = content::CheckScene(scene, world, error);
    // An empty refusal starts with the terminating zero. Such a case ends here, since a scene that
    // passes has no place or text to compare.
    if (!*c.refusal) {
      EXPECT_TRUE(passed) << error.Message();
      continue;
    }
    EXPECT_FALSE(passed);
    EXPECT_EQ(error.place, "Hero.Animator.controller");
    EXPECT_NE(error.expected.find(c.refusal), std::string::npos) << error.Message();
  }
  content::SetObjectCheck({});
}

}  // namespace
}  // namespace engine
