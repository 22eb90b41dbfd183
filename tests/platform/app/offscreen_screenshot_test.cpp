// A headless run with --screenshot draws its last frame in a hidden window's GL context and
// writes it as a PNG at the screen's size, whatever the render scale. Without a display (run
// under xvfb-run) the test is skipped.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app/app.h"
#include "platform/app/engine_systems.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

TEST(OffscreenScreenshot, AHeadlessRunWritesItsLastFrameAtTheScreensSize) {
  RegisterModuleTypes();
  SetLogToStderr(false);
  content::SetRoot(KESTRUNE_SOURCE_DIR "/tests/platform/app/fixtures/offscreen");
  const fs::path png =
      fs::temp_directory_path() / ("kestrune-offscreen-" + std::to_string(getpid()) + ".png");
  const fs::path report =
      fs::temp_directory_path() / ("kestrune-offscreen-" + std::to_string(getpid()) + ".json");
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    screen::Reset(540, 1170);
    screen::HoldRenderScale(scale);
    std::unique_ptr<Window> window = Window::Open({.offscreen = true});
    if (!window) GTEST_SKIP() << "no display with OpenGL ES 3.0 (run under xvfb-run)";
    fs::remove(png);
    {
      App app;
      app.Context().Emplace<audio::AudioSystem>();
      ContentError error;
      ASSERT_TRUE(content::LoadProjectSettings(error)) << error.Message();
      EngineSystems systems(app, window.get());
      systems.SetDrawOnlyForScreenshots(true);
      std::string message;
      ASSERT_TRUE(app.LoadStartScene(message)) << message;
      RunOptions options;
      options.headless = true;
      options.frames = 3;
      options.screenshotPath = png.string();
      options.reportPath = report.string();
      EXPECT_EQ(app.Run(options, &systems.Backend()), 0);
      EXPECT_EQ(systems.GetRenderer().Stats().frames, 1) << "only the screenshot was drawn";
      // The report counts the one frame drawn: the panel and the post pass at least.
      const nlohmann::json r = nlohmann::json::parse(std::ifstream(report));
      const int calls = systems.GetRenderer().Stats().drawCalls;
      EXPECT_GE(calls, 2);
      EXPECT_EQ(r["render"]["drawCalls"]["median"], calls) << r.dump(1);
      EXPECT_EQ(r["render"]["drawCalls"]["worst"], calls);
      EXPECT_EQ(r["render"]["triangles"]["worst"], systems.GetRenderer().Stats().triangles);
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no PNG was written";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 1170);
    // PNG rows run from the top: the red panel sits in the bottom-left corner, blue elsewhere.
    auto at = [&](int x, int yFromBottom) {
      const unsigned char* p = pixels + (static_cast<size_t>(h - 1 - yFromBottom) * w + x) * 4;
      return glm::ivec3(p[0], p[1], p[2]);
    };
    EXPECT_EQ(at(100, 50), glm::ivec3(255, 0, 0)) << "the panel";
    EXPECT_EQ(at(199, 99), glm::ivec3(255, 0, 0)) << "its corner pixel, as sharp at every scale";
    EXPECT_EQ(at(200, 100), glm::ivec3(0, 0, 255)) << "the camera's background beside it";
    stbi_image_free(pixels);
  }
  fs::remove(png);
  fs::remove(report);
  screen::Reset(540, 1170);
  SetLogToStderr(true);
}

}  // namespace
}  // namespace engine
