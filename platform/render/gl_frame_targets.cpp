/*
 * Owns the off-screen surfaces of a frame. The scene is drawn at width x height, multisampled when
 * the driver allows, and ends up in resolveTex; the finished picture lives in targetTex at the
 * frame size. ChooseSamples has to run before Ensure, which compares only sizes and would not
 * notice a later change of samples_. Any new size rebuilds everything through Destroy.
 */
#include "platform/render/internal/gl_frame_targets.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine::render::detail {
namespace {

constexpr int kWantedSamples = 4;

GLuint MakeColorTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // This storage is immutable, so a new size needs a new texture. It has a single level, which is
  // why the minifying filter must not ask for mipmaps.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

void GlFrameTargets::ChooseSamples() {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A driver limit of 16 gives 4 samples, a limit of 2 gives 2, and a reported 0 still gives 1.
  samples_ = std::min(kWantedSamples, std::max(1, int(maxSamples)));
}

// GL ignores the name 0 when deleting, so this also works before the first Ensure and for the
// objects a single-sampled setup doesn't create.
void GlFrameTargets::Destroy() {
  GLuint fbos[3] = {sceneFbo, resolveFbo, targetFbo};
  glDeleteFramebuffers(3, fbos);
  GLuint rbs[2] = {sceneColorRb, sceneDepthRb};
  glDeleteRenderbuffers(2, rbs);
  GLuint texs[2] = {resolveTex, targetTex};
  glDeleteTextures(2, texs);
  sceneFbo = resolveFbo = targetFbo = sceneColorRb = sceneDepthRb = resolveTex = targetTex = 0;
  width = height = frameWidth = frameHeight = 0;
  // The next target texture starts without a picture, and PresentFrame shows nothing while this is
  // false.
  hasFrame = false;
}

void GlFrameTargets::Ensure(int newWidth, int newHeight, int newFrameWidth, int newFrameHeight) {
  if (newWidth == width && newHeight == height && newFrameWidth == frameWidth &&
      newFrameHeight == frameHeight)
    return;
  Destroy();
  width = newWidth;
  height = newHeight;
  frameWidth = newFrameWidth;
  frameHeight = newFrameHeight;
  resolveTex = MakeColorTexture(width, height);
  targetTex = MakeColorTexture(frameWidth, frameHeight);
  glGenFramebuffers(1, &sceneFbo);
  glGenRenderbuffers(1, &sceneDepthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthRb);
  // Depth and colour must have the same sample count or the framebuffer is incomplete; 0 asks for
  // plain storage, to match the texture attached when samples_ is 1.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0,
                                   GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  if (samples_ > 1) {
    glGenRenderbuffers(1, &sceneColorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb);
    glGenFramebuffers(1, &resolveFbo);
  } else {
    // Without multisampling the scene goes straight into resolveTex. resolveFbo stays 0 from
    // Destroy, which tells GlPostPass::Draw that there is nothing to resolve.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthRb);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("renderer: the scene target is incomplete");
  if (resolveFbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex, 0);
  }
  glGenFramebuffers(1, &targetFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("renderer: the render target is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render::detail
