// The interface drawn by the GL renderer over the frame, under Xvfb: a panel with a label,
// its text pixels visible inside the panel. The screenshot (ui_panel.png) lands beside the
// test binary. Without a display the test is skipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/content_path.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay_builder.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

const glm::vec3 kPanel{0.1f, 0.16f, 0.35f};
const glm::vec3 kInk{1.0f, 0.85f, 0.2f};

class PanelScreenshot : public testing::UiFixture {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.offscreen = true;
    window = Window::Open(options);
    if (!window) GTEST_SKIP() << "no display with OpenGL ES 3.0 (run under xvfb-run)";
    renderer = Renderer::CreateGl(*window);
    ASSERT_NE(renderer, nullptr);
    SetContentPathResolver(
        [](const std::string& id) { return std::string(KESTRUNE_SOURCE_DIR) + "/content/" + id; });

    Object& canvas = MakeCanvas("Canvas");
    panel = &MakeImage("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {440, 180});
    panel->color = glm::vec4(kPanel, 1.0f);
    RectTransform& labelRect =
        MakeRect("Label", panel->GetObject(), {0.5f, 0.5f}, {0, 0}, {400, 120});
    label = labelRect.GetObject().AddComponent<Text>();
    label->text = "SCORE 1,234";
    label->fontSize = 64;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = glm::vec4(kInk, 1.0f);
  }
  void TearDown() override { SetContentPathResolver(nullptr); }

  /// Renders one frame of the interface; counts the pixels of the panel's rect that show the
  /// panel colour and those that show the ink (by nearness), and lit pixels outside it.
  struct Counts {
    int panel = 0, ink = 0, outside = 0;
  };
  Counts RenderAndCount(const char* screenshot) {
    Frame();
    overlay.Clear();
    BuildOverlay(world, overlay);
    renderer->Render(world, overlay);
    EXPECT_TRUE(renderer->Screenshot(std::string(screenshot) + ".png"));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
    const Rect r = panel->GetObject().GetComponent<RectTransform>()->GetPixelAdjustedRect();
    Counts n;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        const glm::vec3 c = glm::vec3(p[0], p[1], p[2]) / 255.0f;
        const bool inside = x >= r.min.x && x < r.max.x && y >= r.min.y && y < r.max.y;
        if (!inside) {
          n.outside += glm::length(c) > 0.3f;
        } else if (glm::distance(c, kPanel) < 0.05f) {
          ++n.panel;
        } else if (glm::distance(c, kInk) < 0.12f) {
          ++n.ink;
        }
      }
    return n;
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  OverlayList overlay;
  Image* panel = nullptr;
  Text* label = nullptr;
};

TEST_F(PanelScreenshot, TextPixelsShowInsideThePanel) {
  const Counts shown = RenderAndCount("ui_panel");
  EXPECT_GT(shown.panel, 440 * 180 / 2) << "the panel fills its rect";
  EXPECT_GT(shown.ink, 1500) << "the label's glyphs are drawn in its colour";
  EXPECT_EQ(shown.outside, 0) << "nothing bright outside the panel";

  // With the text faded out, the same rect shows only the panel.
  label->SetAlpha(0.0f);
  const Counts faded = RenderAndCount("ui_panel_faded");
  EXPECT_EQ(faded.ink, 0);
  EXPECT_GT(faded.panel, shown.panel + shown.ink / 2);
}

}  // namespace
}  // namespace engine::ui
