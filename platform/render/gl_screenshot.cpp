/*
 * Copies the last finished frame to the caller as tightly packed RGBA rows, in GL's order with the
 * bottom row first. Until a frame has been rendered it returns false and leaves the outputs as
 * they were.
 */
#include "platform/render/internal/gl_screenshot.h"

#include "platform/render/internal/gl_frame_targets.h"

namespace engine::render::detail {

bool ReadFramePixels(const GlFrameTargets& targets, std::vector<uint8_t>& rgba, int& width,
                     int& height) {
  if (!targets.hasFrame) return false;
  width = targets.frameWidth;
  height = targets.frameHeight;
  rgba.resize(size_t(width) * size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.targetFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Alpha is every fourth byte from index 3; forcing it to 255 makes the picture opaque whatever
  // the target holds.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine::render::detail
