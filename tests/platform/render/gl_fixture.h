#pragma once
// A hidden window with the GL renderer, for tests that look at rendered pixels. Without a
// display (run them under xvfb-run) those tests are skipped, not failed.

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "tests/support/test_world.h"

namespace engine::rendertest {

/// The frame's pixels, rows bottom-up as the renderer reads them.
struct Pixels {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;

  /// Mean colour (0..1) of the (2r+1)^2 pixels around (x, y), clipped to the image.
  glm::vec3 Around(glm::vec2 at, int r = 2) const {
    glm::vec3 sum(0.0f);
    int n = 0;
    const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
        ++n;
      }
    return n ? sum / static_cast<float>(n) : sum;
  }
};

class GlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen::Reset(540, 1170);
    WindowOptions options;
    options.offscreen = true;
    window = Window::Open(options);
    if (!window) GTEST_SKIP() << "no display with OpenGL ES 3.0 (run under xvfb-run)";
    renderer = Renderer::CreateGl(*window);
    ASSERT_NE(renderer, nullptr) << "the GL renderer did not start";
  }
  void TearDown() override { screen::Reset(540, 1170); }

  Pixels RenderFrame() {
    renderer->Render(world, overlay);
    Pixels px;
    EXPECT_TRUE(renderer->ReadPixels(px.rgba, px.width, px.height));
    return px;
  }
  /// Saves the last frame next to the test binary, for a person to look at.
  void Save(const std::string& name) { EXPECT_TRUE(renderer->Screenshot(name + ".png")) << name; }

  // The window (and its GL context) outlives the renderer and the world's GPU meshes.
  std::unique_ptr<Window> window;
  kestrune::testing::TestWorld world;
  OverlayList overlay;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace engine::rendertest
