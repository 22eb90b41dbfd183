#pragma once
// Internal: linking the backend's shader programs, and the lit mesh program's uniforms.

#include <string>

#include "platform/render/internal/gl_api.h"

namespace engine::render::detail {

/// A program from GLSL ES 3.00 sources, 0 with one log line naming it when it fails.
GLuint LinkProgram(const char* name, const char* vertex, const char* fragment,
                   const std::string& defines = "");

/// The lit mesh program (or its shadow-map variant) and its uniform locations.
struct MeshProgram {
  GLuint id = 0;
  GLint model, viewProj, normalMatrix, lightViewProj, jointRows, slotColor, slotEmission, texture,
      lightDir, lightColor, ambientSky, ambientGround, shadowMap, shadowStrength, shadowTexel,
      cameraPos, fogColor, fogRange;
  GLint slotColors[8], slotEmissions[8];  // each element's own location
};

/// `shadow` keeps only the depth (the shadow map's fragment shader).
MeshProgram MakeMeshProgram(const char* name, const std::string& defines, bool shadow);

}  // namespace engine::render::detail
