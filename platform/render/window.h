#pragma once
// The app window: an SDL2 window with an OpenGL ES 3.0 context. The game never renders into it
// directly: the renderer draws a frame of screen::Width() x screen::Height() pixels and
// Present() scales that into the window, letterboxed with its aspect kept. Pointer positions
// come back mapped into the screen's pixels, origin bottom-left: at the window's starting size
// they are window pixels, and the render scale of the 3D picture never enters them.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
  std::string title = "Kestrune";
  int width = 540;  // window size in screen points
  int height = 1170;
  bool resizable = true;
  /// A hidden window: rendering and screenshots without anything on the desktop.
  bool offscreen = false;
};

enum class WindowEventType { PointerDown, PointerMove, PointerUp, Quit, Pause, Resume, Resize };

struct WindowEvent {
  WindowEventType type = WindowEventType::Quit;
  /// Pointer events: screen pixels, origin bottom-left, y up.
  glm::vec2 position{0.0f};
  /// Resize: the new window size in points.
  int width = 0, height = 0;
};

/// Where a target of `target` size lands inside a window of `window` size: the largest
/// rectangle with the target's aspect, centred (x, y from the bottom-left; width, height).
glm::ivec4 LetterboxRect(glm::ivec2 window, glm::ivec2 target);
/// Window point (origin top-left, y down) to the pixel of a frame of `target` size letterboxed
/// into the window (origin bottom-left, y up).
glm::vec2 WindowToTarget(glm::vec2 point, glm::ivec2 window, glm::ivec2 target);

class Window {
 public:
  /// Null with one log line when no display or no GL ES 3.0 context can be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Every event since the last call, in order (the vector is reused: no allocation once warm).
  const std::vector<WindowEvent>& PollEvents();
  /// Window size in points, and the GL drawable size in pixels.
  glm::ivec2 Size() const;
  glm::ivec2 DrawableSize() const;
  bool Offscreen() const;
  /// Makes the GL context current (it is after Open).
  void MakeCurrent();
  /// Shows the back buffer; sets the swap interval first when screen::VSyncCount() changed.
  void Swap();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
