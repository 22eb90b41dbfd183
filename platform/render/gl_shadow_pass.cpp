/*
 * Renders the depth of shadow casters as the light sees them, into a square texture that later
 * passes sample with a depth comparison. Each frame, Ensure sets the map's size first, LightMatrix
 * then fits an orthographic box around the part of the view that gets shadows, and Draw fills the
 * map with that same matrix. The order matters because LightMatrix snaps to texels of the current
 * size. Small casters are merged into one draw, while the others are drawn singly with the static
 * or the skinned program.
 */
#include "platform/render/internal/gl_shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_frame_light.h"
#include "platform/render/internal/gl_joint_upload.h"
#include "platform/render/internal/gl_mesh_cache.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {
namespace {

// Camera-like matrices for the light: same z flip as cameras, so one winding rule holds.
glm::mat4 FlippedView(const glm::vec3& eye, const glm::quat& rotation) {
  // The rotation and eye form the light's world matrix, and its inverse takes world points to
  // light space. The flip then turns a point 5 units ahead from z = 5 to z = -5, the side
  // glm::ortho expects to see.
  glm::mat4 world = glm::mat4_cast(rotation);
  world[3] = glm::vec4(eye, 1.0f);
  glm::mat4 flip(1.0f);
  flip[2][2] = -1.0f;
  return flip * glm::inverse(world);
}

}  // namespace

GlShadowPass::~GlShadowPass() {
  for (GLuint p : {static_.id, skinned_.id})
    if (p) glDeleteProgram(p);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
}

// Halves the largest size until it is no longer than the picture's longer side, or the minimum is
// reached. Starting from 4096, a 1920 by 1080 picture would pass 2048 and stop at 1024.
int ShadowMapSizeFor(int width, int height) {
  const int side = std::max(width, height);
  int size = kMaxShadowMapSize;
  while (size > kMinShadowMapSize && size > side) size /= 2;
  return size;
}

bool GlShadowPass::Init() {
  static_ = MakeMeshProgram("shadow", "#define SHADOW\n", true);
  skinned_ = MakeMeshProgram("skinned shadow", "#define SHADOW\n#define SKINNED\n", true);
  if (!static_.id || !skinned_.id) return false;
  glGenFramebuffers(1, &fbo_);
  // Ensure leaves fbo_ bound, which the completeness check below relies on.
  Ensure(kMaxShadowMapSize);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("renderer: the shadow map target is incomplete");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Does nothing when the size is unchanged. Otherwise the texture is replaced by a new one, so its
// name must be fetched again after this call, and fbo_ stays bound.
void GlShadowPass::Ensure(int size) {
  if (size == size_) return;
  size_ = size;
  if (texture_) glDeleteTextures(1, &texture_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // 16 bits: the light's depth range is the shadow distance and a margin, so a step is a few
  // thousandths of a world unit, well under the depth offset the casters are drawn with.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how far the reference depth passes the test instead of
  // the depth itself, and linear filtering can blend neighbouring results into softer edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // The framebuffer has a depth attachment and no colour, so colour drawing and reading are both
  // switched off.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // Cleared so a frame without casters samples "lit" everywhere.
  glViewport(0, 0, size_, size_);
  // A clear obeys the depth mask, so with writes off it would leave the new texture's contents
  // undefined.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// Takes the eight corners of the view between the near plane and the shadow distance, looks at
// their centre along the light, and bounds them in light space.
glm::mat4 GlShadowPass::LightMatrix(const Camera& camera, float aspect,
                                    const FrameLight& light) const {
  const Transform& t = camera.GetTransform();
  glm::vec3 eye = t.Position(), fwd = t.Forward(), right = t.Right(), up = t.Up();
  float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  float distances[2] = {camera.nearClip, std::min(camera.farClip, light.shadowDistance)};
  glm::vec3 corners[8];
  glm::vec3 center(0.0f);
  for (int d = 0; d < 2; ++d) {
    float h = distances[d] * tanHalf, w = h * aspect;
    glm::vec3 c = eye + fwd * distances[d];
    for (int k = 0; k < 4; ++k) {
      // Bit 0 of k picks left or right and bit 1 picks bottom or top, so k = 2 is the top left
      // corner of the slice.
      corners[d * 4 + k] = c + right * (k & 1 ? w : -w) + up * (k & 2 ? h : -h);
      center += corners[d * 4 + k] / 8.0f;
    }
  }
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  // A nearly vertical light would be almost parallel to the y axis and leave the rotation
  // undefined, so z serves as up instead.
  glm::vec3 lightUp = std::abs(light.direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::quat rotation = LookRotation(light.direction, lightUp);
  float back = radius + 60.0f;  // room for casters between the sun and the view
  glm::mat4 view = FlippedView(center - light.direction * back, rotation);
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& c : corners) {
    glm::vec2 p = glm::vec2(view * glm::vec4(c, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Whole texels only, so the shadows do not crawl while the camera slides.
  glm::vec2 size = hi - lo + 2.0f;
  // The box has one spare unit on each side, which also absorbs the shift from rounding down.
  // Corners from -15 to 15 on a 1024 map give a size of 32, a texel of 1/32, and bounds of -16 to
  // 16. Sliding the low corner to -14.99 still floors to -16.
  glm::vec2 texel = size / float(size_);
  lo = glm::floor((lo - 1.0f) / texel) * texel;
  hi = lo + texel * float(size_);
  // The eye sits `back` away from the centre and no corner is further than `radius` from it, so
  // the far plane lies one unit beyond the deepest corner.
  glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, 0.1f, back + radius + 1.0f);
  return projection * view;
}

void GlShadowPass::Draw(const std::vector<DrawItem>& casters, const glm::mat4& lightViewProj,
                        GlMeshCache& meshes, GlJointUpload& joints, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);  // back faces in the map: lit faces do not shadow themselves
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  const MeshProgram* bound = nullptr;
  // Uniforms belong to a program, so the light matrix is sent again at each switch, and runs of
  // casters with the same program skip it.
  auto use = [&](const MeshProgram& p) {
    if (bound == &p) return;
    bound = &p;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  };
  // Depth needs no colours: every small moving caster goes in one draw.
  batch_.Clear();
  for (const DrawItem& item : casters) {
    if (GlDynamicBatch::Takes(item)) {
      batch_.Add(item, false);
      continue;
    }
    const MeshProgram& p = item.skin ? skinned_ : static_;
    use(p);
    GpuMesh* g = meshes.Upload(*item.mesh, stats);
    // The skinned program needs joint data in the vertices, so an item with a skin is dropped when
    // its uploaded mesh has none.
    if (item.skin && !g->skinned) continue;
    if (item.skin) joints.Upload(*item.skin, p);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    stats.triangles += DrawGpuMesh(*g, item.subMesh);
    ++stats.drawCalls;
  }
  if (!batch_.Empty()) {
    use(static_);
    // The batch's vertices are already in world space, so the model matrix must be the identity or
    // they would be moved twice.
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(static_.model, 1, GL_FALSE, glm::value_ptr(identity));
    stats.triangles += batch_.Draw();
    ++stats.drawCalls;
  }
  // The offset and front-face culling would otherwise leak into later passes; back-face culling is
  // the setting the backend chooses at start.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
}

}  // namespace engine::render::detail
