/*
 * Builds shader programs from source text and looks up the mesh uniforms. Both stages get the same
 * prefix, so one source can serve several variants through its defines. Failures are logged with
 * the driver's message and come back as id 0, which callers must check.
 */
#include "platform/render/internal/gl_program.h"

#include "platform/core/log.h"
#include "platform/render/internal/gl_shaders.h"

namespace engine::render::detail {
namespace {

GLuint CompileShader(GLenum type, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
    error = buffer;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkProgram(const char* name, const char* vertex, const char* fragment,
                   const std::string& defines) {
  // The version directive has to come first in a shader, so the defines follow it and the source
  // texts must not carry their own.
  std::string prefix = "#version 300 es\n" + defines;
  std::string error;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, prefix + vertex, error);
  // The fragment stage is skipped when the vertex stage fails, so the error text remains the
  // vertex one.
  GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, prefix + fragment, error) : 0;
  if (!vs || !fs) {
    LogError(std::string("renderer: shader '") + name + "' does not compile: " + error);
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader that is attached is only marked for deletion and goes away with the program, so this
  // covers the failed link too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetProgramInfoLog(p, sizeof buffer, nullptr, buffer);
    LogError(std::string("renderer: shader '") + name + "' does not link: " + buffer);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// With shadow set, the same vertex shader is paired with an empty fragment shader. Uniforms that
// this leaves unused get location -1, which glUniform calls silently ignore, so one struct fits
// both kinds.
MeshProgram MakeMeshProgram(const char* name, const std::string& defines, bool shadow) {
  MeshProgram m;
  m.id = LinkProgram(name, shaders::kMeshVertex,
                     shadow ? shaders::kEmptyFragment : shaders::kMeshFragment, defines);
  if (!m.id) return m;
  auto loc = [&](const char* u) { return glGetUniformLocation(m.id, u); };
  m.model = loc("uModel");
  m.viewProj = loc("uViewProj");
  m.normalMatrix = loc("uNormalMatrix");
  m.lightViewProj = loc("uLightViewProj");
  m.jointRows = loc("uJointRows");
  m.slotColor = loc("uSlotColor");
  m.slotEmission = loc("uSlotEmission");
  m.texture = loc("uTexture");
  m.lightDir = loc("uLightDir");
  m.lightColor = loc("uLightColor");
  m.ambientSky = loc("uAmbientSky");
  m.ambientGround = loc("uAmbientGround");
  m.shadowMap = loc("uShadowMap");
  m.shadowStrength = loc("uShadowStrength");
  m.shadowTexel = loc("uShadowTexel");
  m.cameraPos = loc("uCameraPos");
  m.fogColor = loc("uFogColor");
  m.fogRange = loc("uFogRange");
  // The plain array names above address element 0, for filling many slots at once; these address
  // single elements, for drawing one sub-mesh. The count of 8 goes with the highest tag, 7, in
  // GlMeshCache::Upload.
  for (int i = 0; i < 8; ++i) {
    const std::string at = "[" + std::to_string(i) + "]";
    m.slotColors[i] = loc(("uSlotColor" + at).c_str());
    m.slotEmissions[i] = loc(("uSlotEmission" + at).c_str());
  }
  return m;
}

}  // namespace engine::render::detail
