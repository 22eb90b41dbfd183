/*
 * Opens an SDL2 window with an OpenGL ES context and turns SDL's event stream into the app's own
 * events. Open builds the state step by step and hands it to a Window once the window and the
 * context both exist. PollEvents drains SDL's queue into one reused list; mouse and finger
 * positions go through the same letterbox mapping on the way. The mapping reads the current window
 * and screen sizes for each event, so no stored rectangle can go stale after a resize.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/host_page.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"

namespace engine {

glm::ivec4 LetterboxRect(glm::ivec2 window, glm::ivec2 target) {
  // Sizes are raised to at least 1, which keeps the divisions below away from zero.
  window = glm::max(window, glm::ivec2(1));
  target = glm::max(target, glm::ivec2(1));
  // The smaller ratio makes the whole target fit. A 540x1170 target in a 1000x1000 window has
  // ratios 1.85 and 0.855, so it becomes 462x1000 at x = 269, y = 0.
  double scale = std::min(double(window.x) / target.x, double(window.y) / target.y);
  int w = std::max(1, int(std::lround(target.x * scale)));
  int h = std::max(1, int(std::lround(target.y * scale)));
  return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

glm::vec2 WindowToTarget(glm::vec2 point, glm::ivec2 window, glm::ivec2 target) {
  glm::ivec4 r = LetterboxRect(window, target);
  // Window y runs down and the rectangle's y runs up, so y is flipped before the bar is taken off.
  // With the 1000x1000 window and 540x1170 target, point (500, 250) is 750 from the bottom and
  // maps to (270, 877.5).
  float fromBottom = float(window.y) - point.y;
  glm::vec2 p((point.x - float(r.x)) * float(target.x) / float(r.z),
              (fromBottom - float(r.y)) * float(target.y) / float(r.w));
  // Touches on the bars land on the nearest edge of the picture.
  return glm::clamp(p, glm::vec2(0.0f), glm::vec2(target));
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool offscreen = false;
  bool paused = false;
  // Lies outside the 0 to 4 range that Swap clamps to, so the first Swap sets the interval.
  int swapInterval = -100;  // not set yet
  bool fingerDown = false;
  SDL_FingerID finger = 0;
  std::vector<WindowEvent> events;

  ~Impl() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // False when window creation failed: Open has then already quit the subsystem itself, and a
    // second quit would unbalance SDL's count.
    if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  glm::vec2 Map(glm::vec2 point) const {
    int w = 1, h = 1;
    // Size in points, the unit of SDL's mouse coordinates; drawable pixels would be wrong on a
    // high-DPI display.
    SDL_GetWindowSize(window, &w, &h);
    return WindowToTarget(point, {w, h}, {screen::Width(), screen::Height()});
  }
  void Push(WindowEventType type, glm::vec2 position = glm::vec2(0.0f)) {
    WindowEvent e;
    e.type = type;
    e.position = position;
    events.push_back(e);
  }
  void SetPaused(bool on) {
    // Being minimized and going to the background can both ask for a pause. Only a change queues
    // an event, so Pause and Resume alternate.
    if (paused == on) return;
    paused = on;
    Push(on ? WindowEventType::Pause : WindowEventType::Resume);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  // Touches arrive as finger events; the mouse copies SDL makes of them are dropped below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!HasHostPage()) {
    LogWarn("window: no display: no web page to draw in");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogWarn(std::string("window: no display: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->offscreen = options.offscreen;
  // SDL applies these attributes when the window and context are created, so they must be set
  // before both calls.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only receives the scaled frame: no depth buffer of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
  // The canvas follows the page's size (its style sets it), at the device's pixel ratio.
  flags |= SDL_WINDOW_RESIZABLE;
#endif
  flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int w = std::max(1, options.width), h = std::max(1, options.height);
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl->window) {
    LogWarn(std::string("window: cannot open: ") + SDL_GetError());
    // Matches the successful init above, as the destructor of an Impl without a window does not.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    LogWarn(std::string("window: no OpenGL ES 3.0 context: ") + SDL_GetError());
    // Dropping impl here destroys the window and quits the video subsystem.
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

const std::vector<WindowEvent>& Window::PollEvents() {
  Impl& s = *impl_;
  // The caller holds a reference to this list, so the events of the previous call are gone from
  // here on.
  s.events.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        s.Push(WindowEventType::Quit);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        s.SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        s.SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          s.SetPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          s.SetPaused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          WindowEvent r;
          r.type = WindowEventType::Resize;
          r.width = e.window.data1;
          r.height = e.window.data2;
          s.events.push_back(r);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        s.Push(e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown
                                             : WindowEventType::PointerUp,
               s.Map({float(e.button.x), float(e.button.y)}));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // Mouse moves are sent with or without a button held, while a finger reports moves only
        // between its down and up.
        s.Push(WindowEventType::PointerMove, s.Map({float(e.motion.x), float(e.motion.y)}));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Only the first finger is the pointer; others are ignored until it lifts.
        if (e.type == SDL_FINGERDOWN) {
          if (s.fingerDown) break;
          s.fingerDown = true;
          s.finger = e.tfinger.fingerId;
        } else if (!s.fingerDown || e.tfinger.fingerId != s.finger) {
          // Moves and lifts of a finger that is not the tracked one end here.
          break;
        }
        // SDL gives finger positions as fractions of the window, so they are scaled to points
        // first: 0.5 across a 540-point window is 270.
        int w = 1, h = 1;
        SDL_GetWindowSize(s.window, &w, &h);
        glm::vec2 p = s.Map({e.tfinger.x * float(w), e.tfinger.y * float(h)});
        WindowEventType type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                               : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                        : WindowEventType::PointerMove;
        // Frees the pointer for the next finger that goes down. One already resting on the screen
        // does not take over, since its down event was dropped.
        if (e.type == SDL_FINGERUP) s.fingerDown = false;
        s.Push(type, p);
        break;
      }
      default:
        break;
    }
  }
  return s.events;
}

glm::ivec2 Window::Size() const {
  int w = 1, h = 1;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

// Can be larger than Size(), because the window is opened with high-DPI drawing allowed.
glm::ivec2 Window::DrawableSize() const {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

bool Window::Offscreen() const { return impl_->offscreen; }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void Window::Swap() {
#ifndef __EMSCRIPTEN__
  // A browser shows the frame when the frame function returns, at its own rate; SDL's swap
  // interval there would switch the page's loop to timers.
  int wanted = std::clamp(screen::VSyncCount(), 0, 4);
  if (wanted != impl_->swapInterval) {
    // Remembers the wanted value even if the driver refuses it, so a refused interval is not tried
    // again every frame.
    impl_->swapInterval = wanted;
    // An interval above 1 that is refused falls back to 1, which keeps vertical sync on where the
    // driver allows it.
    if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted > 1) SDL_GL_SetSwapInterval(1);
  }
#endif
  SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine
