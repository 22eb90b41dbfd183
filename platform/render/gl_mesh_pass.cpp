/*
 * Draws the scene's meshes in two stages: opaque ones first, with small ones merged into batches,
 * then transparent ones in the order given. Draw picks the static or skinned program for each item
 * and calls Setup on every switch; DrawOne and DrawBatch then set only what differs between draws,
 * so they rely on that program being current. Init must succeed before the other methods are used.
 */
#include "platform/render/internal/gl_mesh_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_blend.h"
#include "platform/render/internal/gl_dynamic_batch.h"
#include "platform/render/internal/gl_frame_light.h"
#include "platform/render/internal/gl_joint_upload.h"
#include "platform/render/internal/gl_mesh_cache.h"
#include "platform/render/internal/gl_shadow_pass.h"
#include "platform/render/internal/gl_texture_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace engine::render::detail {

GlMeshPass::~GlMeshPass() {
  for (GLuint p : {static_.id, skinned_.id})
    if (p) glDeleteProgram(p);
}

// Both variants come from the same shader source; the define selects the skinned one. If either
// fails, its id is 0 and the whole pass reports failure.
bool GlMeshPass::Init() {
  static_ = MakeMeshProgram("mesh", "", false);
  skinned_ = MakeMeshProgram("skinned mesh", "#define SKINNED\n", false);
  return static_.id && skinned_.id;
}

void GlMeshPass::Setup(const MeshProgram& p, const MeshPassView& view) {
  const Camera& camera = view.camera;
  const FrameLight& light = view.light;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(view.lightViewProj));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(light.direction));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambientSky, 1, glm::value_ptr(light.ambientSky));
  glUniform3fv(p.ambientGround, 1, glm::value_ptr(light.ambientGround));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(view.cameraPos));
  // Fog fades to what lies behind the meshes: the horizon colour under a sky, otherwise the plain
  // background.
  glm::vec3 fogColor = camera.clear == CameraClear::Sky ? glm::vec3(camera.skyHorizonColor)
                                                        : glm::vec3(camera.backgroundColor);
  glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(p.fogRange, camera.fog ? camera.fogStart : 0.0f, camera.fog ? camera.fogEnd : 0.0f);
  glUniform1i(p.texture, 0);
  // This pass binds textures to unit 0 only, so the shadow map must already be bound to unit 1
  // when it starts.
  glUniform1i(p.shadowMap, 1);
  glUniform2f(p.shadowTexel, view.shadowTexel, view.shadowTexel);
}

void GlMeshPass::DrawOne(const DrawItem& item, const MeshProgram& p, const FrameLight& light,
                         GlMeshCache& meshes, GlTextureCache& textures, GlJointUpload& joints,
                         RenderStats& stats) {
  // This comes first because an upload binds and unbinds vertex arrays of its own, and because it
  // settles whether the mesh has usable weights.
  GpuMesh* g = meshes.Upload(*item.mesh, stats);
  // A skinned item whose mesh lacks matching weights is left out, since the skinned program would
  // have no joint data to read.
  if (item.skin && !g->skinned) return;
  if (item.skin) joints.Upload(*item.skin, p);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
  // stretching x by 2 scales a normal's x by 0.5.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  GlDynamicBatch::Slot slots[kMaxSlots];
  const int count = GlDynamicBatch::SlotsOf(item, slots);
  if (item.subMesh == kAllSubMeshes) {
    SetSlots(p, slots, count);
  } else {
    // One sub-mesh: its vertices carry its own slot.
    const int s = int(std::min<size_t>(item.subMesh, kMaxSlots - 1));
    glUniform4fv(p.slotColors[s], 1, glm::value_ptr(slots[0].color));
    glUniform4fv(p.slotEmissions[s], 1, glm::value_ptr(slots[0].emission));
  }
  // Strength 0 is how both a light without shadows and an item that refuses them are expressed, so
  // no second program is needed.
  glUniform1f(p.shadowStrength, light.shadows && item.receiveShadows ? light.shadowStrength : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D,
                textures.Texture(textures.MaterialTexture(item.material->texture), true));
  stats.triangles += DrawGpuMesh(*g, item.subMesh);
  ++stats.drawCalls;
}

// Colours and emissions are interleaved in the slots, while each uniform array needs its values
// side by side. The count must lie between 1 and kMaxSlots.
void GlMeshPass::SetSlots(const MeshProgram& p, const GlDynamicBatch::Slot* slots, int count) {
  glm::vec4 colors[kMaxSlots], emissions[kMaxSlots];
  for (int s = 0; s < count; ++s) {
    colors[s] = slots[s].color;
    emissions[s] = slots[s].emission;
  }
  glUniform4fv(p.slotColor, count, glm::value_ptr(colors[0]));
  glUniform4fv(p.slotEmission, count, glm::value_ptr(emissions[0]));
}

// Draws and empties the batch. The first item speaks for all of them, so they must share its
// texture and shadow flag.
void GlMeshPass::DrawBatch(const DrawItem& first, const MeshProgram& p, const FrameLight& light,
                           GlTextureCache& textures, RenderStats& stats) {
  // Batched vertices are already in world space, so the model transform must not move them again.
  const glm::mat4 identity(1.0f);
  const glm::mat3 identity3(1.0f);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
  SetSlots(p, batch_.Slots(), batch_.SlotCount());
  glUniform1f(p.shadowStrength,
              light.shadows && first.receiveShadows ? light.shadowStrength : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D,
                textures.Texture(textures.MaterialTexture(first.material->texture), true));
  stats.triangles += batch_.Draw();
  ++stats.drawCalls;
  batch_.Clear();
}

// Runs one invisible draw for each pairing of program and see-through blend mode, four in all, so
// that a driver which finishes its programs at draw time does that work here. It needs no mesh:
// with no arrays enabled, every vertex reads the same constant inputs.
void GlMeshPass::WarmBlends(GLuint emptyVao) {
  glBindVertexArray(emptyVao);
  // The integer inputs' constant values must be integers too (WebGL 2 checks).
  glVertexAttribI4ui(3, 0, 0, 0, 0);
  glVertexAttribI4ui(5, 0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  for (const MeshProgram* p : {&static_, &skinned_}) {
    glUseProgram(p->id);
    for (BlendMode mode : {BlendMode::Transparent, BlendMode::Additive}) {
      SetBlend(mode);
      glDrawArrays(GL_TRIANGLES, 0, 3);  // every corner at one point: nothing drawn
    }
  }
  SetBlend(BlendMode::Opaque);  // depth writes stay off, as for the sprites after the meshes
}

void GlMeshPass::Draw(const FrameScene& scene, const MeshPassView& view, GlMeshCache& meshes,
                      GlTextureCache& textures, GlJointUpload& joints, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  // This starts out null on every call, because other passes change the current program and the
  // camera and light may differ.
  const MeshProgram* bound = nullptr;
  auto use = [&](const DrawItem& item) -> const MeshProgram& {
    const MeshProgram& p = item.skin ? skinned_ : static_;
    if (bound != &p) {
      bound = &p;
      Setup(p, view);
    }
    return p;
  };
  // Small moving meshes that share a texture and the shadow flag go in one draw; opaque
  // surfaces come out the same in any order.
  pending_.clear();
  for (const DrawItem& item : scene.opaque) {
    if (GlDynamicBatch::Takes(item))
      pending_.push_back(&item);
    else
      DrawOne(item, use(item), view.light, meshes, textures, joints, stats);
  }
  // Sorting puts equal shadow flags and textures next to each other, which the grouping below
  // depends on. Being stable, it keeps the scene's order within a group.
  std::stable_sort(pending_.begin(), pending_.end(), [](const DrawItem* a, const DrawItem* b) {
    if (a->receiveShadows != b->receiveShadows) return a->receiveShadows;
    return a->material->texture < b->material->texture;
  });
  auto sameGroup = [](const DrawItem* a, const DrawItem* b) {
    return a->receiveShadows == b->receiveShadows && a->material->texture == b->material->texture;
  };
  for (size_t start = 0; start < pending_.size();) {
    size_t end = start + 1;
    while (end < pending_.size() && sameGroup(pending_[start], pending_[end])) ++end;
    const DrawItem& first = *pending_[start];
    const MeshProgram& p = use(first);
    // A lone mesh gains nothing from batching, so it uses its cached GPU copy.
    if (end - start == 1) {
      DrawOne(first, p, view.light, meshes, textures, joints, stats);
    } else {
      batch_.Clear();
      for (size_t k = start; k < end; ++k) {
        // When the batch refuses an item, what it holds is drawn first. DrawBatch leaves it empty,
        // so the same item is then offered to a fresh batch; skipping that second Add would lose
        // it.
        if (batch_.Add(*pending_[k], true)) continue;
        DrawBatch(first, p, view.light, textures, stats);
        batch_.Add(*pending_[k], true);
      }
      DrawBatch(first, p, view.light, textures, stats);
    }
    start = end;
  }
  // Transparent surfaces are still tested against opaque depth but don't write their own, so they
  // can't hide one another. Writes stay off on return and must be on again before the next opaque
  // draw.
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : scene.transparent) {
    SetBlend(item.blend);
    DrawOne(item, use(item), view.light, meshes, textures, joints, stats);
  }
}

}  // namespace engine::render::detail
