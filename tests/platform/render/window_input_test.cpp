// Pointer events from the window come in the screen's pixels (origin bottom-left), the
// window's own pixels at its starting size, whatever the render scale of the 3D picture:
// a click or a touch at one window point reaches the same interface element at every scale.

#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>

#include "platform/render/screen.h"
#include "platform/render/window.h"

namespace engine {
namespace {

TEST(WindowToTarget, MapsWindowPointsIntoTheLetterboxedFrame) {
  const struct {
    const char* name;
    glm::ivec2 window;
    glm::vec2 point;  // window pixels, origin top-left
    glm::vec2 expected;
  } cases[] = {
      {"the starting size: the same pixel, y flipped", {540, 1170}, {270, 1030}, {270, 140}},
      {"twice the size", {1080, 2340}, {540, 2060}, {270, 140}},
      {"a wide window: bars left and right", {1170, 1170}, {585, 585}, {270, 585}},
      {"a touch on a bar lands on the nearest edge", {1170, 1170}, {10, 585}, {0, 585}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec2 p = WindowToTarget(c.point, c.window, {540, 1170});
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
}

TEST(WindowInput, ClicksAndTouchesLandOnTheSameScreenPixelAtEveryRenderScale) {
  screen::Reset(540, 1170);
  WindowOptions options;
  options.offscreen = true;
  options.resizable = false;
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) GTEST_SKIP() << "no display with OpenGL ES 3.0 (run under xvfb-run)";
  ASSERT_EQ(window->Size(), glm::ivec2(540, 1170));
  const glm::ivec2 requests[] = {{539, 1169}, {404, 876}, {269, 584}};
  for (const glm::ivec2 request : requests) {
    SCOPED_TRACE(::testing::Message() << request.x << " x " << request.y);
    screen::SetResolution(request.x, request.y, true);
    window->PollEvents();  // drop what the window's start-up sent

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.which = 0;
    click.button.x = 270;
    click.button.y = 1030;
    ASSERT_EQ(SDL_PushEvent(&click), 1);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 1;
    touch.tfinger.x = 0.25f;
    touch.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&touch), 1);
    SDL_Event lift = touch;
    lift.type = SDL_FINGERUP;
    ASSERT_EQ(SDL_PushEvent(&lift), 1);

    std::vector<glm::vec2> downs;
    for (const WindowEvent& e : window->PollEvents())
      if (e.type == WindowEventType::PointerDown) downs.push_back(e.position);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], glm::vec2(270, 140)) << "the click";
    EXPECT_EQ(downs[1], glm::vec2(135, 585)) << "the touch";
  }
  screen::Reset(540, 1170);
}

}  // namespace
}  // namespace engine
