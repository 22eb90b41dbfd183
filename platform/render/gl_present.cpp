/*
 * Copies the finished target into the window, scaled into a letterboxed rectangle, and swaps.
 * Nothing happens for an off-screen window or before a frame exists, so fresh, empty targets are
 * not shown.
 */
#include "platform/render/internal/gl_present.h"

#include "platform/render/internal/gl_frame_targets.h"
#include "platform/render/window.h"

namespace engine::render::detail {

void PresentFrame(Window& window, const GlFrameTargets& targets) {
  if (window.Offscreen() || !targets.hasFrame) return;
  glm::ivec2 drawable = window.DrawableSize();
  glm::ivec4 r = LetterboxRect(drawable, {targets.frameWidth, targets.frameHeight});
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.targetFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // The copy fills only the letterbox rectangle; this makes the bars black.
  glClear(GL_COLOR_BUFFER_BIT);
  glBlitFramebuffer(0, 0, targets.frameWidth, targets.frameHeight, r.x, r.y, r.x + r.z, r.y + r.w,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  window.Swap();
}

}  // namespace engine::render::detail
