#include "platform/render/internal/gl_mesh_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_blend.h"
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
  glm::vec3 fogColor = camera.clear == CameraClear::Sky ? glm::vec3(camera.skyHorizonColor)
                                                        : glm::vec3(camera.backgroundColor);
  glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(p.fogRange, camera.fog ? camera.fogStart : 0.0f, camera.fog ? camera.fogEnd : 0.0f);
  glUniform1i(p.texture, 0);
  glUniform1i(p.shadowMap, 1);
  glUniform2f(p.shadowTexel, 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
}

void GlMeshPass::DrawOne(const DrawItem& item, const MeshProgram& p, const FrameLight& light,
                         GlMeshCache& meshes, GlTextureCache& textures, GlJointUpload& joints,
                         RenderStats& stats) {
  GpuMesh* g = meshes.Upload(*item.mesh, stats);
  if (item.skin && !g->skinned) return;
  if (item.skin) joints.Upload(*item.skin, p);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glm::vec4 colors[kMaxSlots], emissions[kMaxSlots];
  if (item.subMesh == kAllSubMeshes && item.slots) {
    // Every sub-mesh at once: each slot's material, under the renderer's block.
    const std::vector<MaterialPtr>& materials = *item.slots;
    const int slots = int(std::min(kMaxSlots, (*item.mesh)->subMeshes.size()));
    for (int s = 0; s < slots; ++s) {
      const Material* m = materials[std::min(size_t(s), materials.size() - 1)].get();
      if (!m) m = &DefaultMaterial();
      const MaterialPropertyBlock* b = item.block;
      colors[s] = b && b->HasBaseColor() ? b->BaseColor() : m->baseColor;
      emissions[s] = glm::vec4(b && b->HasEmission() ? glm::vec3(b->Emission()) : m->emission,
                               m->flatShaded ? 1.0f : 0.0f);
    }
    glUniform4fv(p.slotColor, slots, glm::value_ptr(colors[0]));
    glUniform4fv(p.slotEmission, slots, glm::value_ptr(emissions[0]));
  } else {
    // One sub-mesh: its vertices carry its own slot.
    const int s = int(std::min<size_t>(item.subMesh, kMaxSlots - 1));
    const glm::vec4 emission(item.emission, item.material->flatShaded ? 1.0f : 0.0f);
    glUniform4fv(p.slotColors[s], 1, glm::value_ptr(item.baseColor));
    glUniform4fv(p.slotEmissions[s], 1, glm::value_ptr(emission));
  }
  glUniform1f(p.shadowStrength, light.shadows && item.receiveShadows ? light.shadowStrength : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D,
                textures.Texture(textures.MaterialTexture(item.material->texture), true));
  stats.triangles += DrawGpuMesh(*g, item.subMesh);
  ++stats.drawCalls;
}

void GlMeshPass::Draw(const FrameScene& scene, const MeshPassView& view, GlMeshCache& meshes,
                      GlTextureCache& textures, GlJointUpload& joints, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  const MeshProgram* bound = nullptr;
  auto use = [&](const DrawItem& item) -> const MeshProgram& {
    const MeshProgram& p = item.skin ? skinned_ : static_;
    if (bound != &p) {
      bound = &p;
      Setup(p, view);
    }
    return p;
  };
  for (const DrawItem& item : scene.opaque)
    DrawOne(item, use(item), view.light, meshes, textures, joints, stats);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : scene.transparent) {
    SetBlend(item.blend);
    DrawOne(item, use(item), view.light, meshes, textures, joints, stats);
  }
}

}  // namespace engine::render::detail
