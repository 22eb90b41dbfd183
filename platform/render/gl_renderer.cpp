// The OpenGL ES 3.0 backend. One frame: shadow map, sky, opaque meshes, transparent meshes,
// lines and particles into the scene target (multisampled when the driver allows) at the
// screen's resolution (screen::ResolutionWidth/Height), resolve, post-process stretched into
// the frame target at the screen's own size, then the overlay at those pixels, so the interface
// stays sharp whatever the 3D picture's resolution. Present() scales the frame into the window.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/internal/draw_list.h"
#include "platform/render/internal/gl_shaders.h"
#include "platform/render/internal/renderer_backend.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/overlay.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/window.h"

namespace engine::render::detail {
namespace {

constexpr int kShadowMapSize = 1024;
constexpr int kMaxJoints = 64;
constexpr int kWantedSamples = 4;

struct MeshProgram {
  GLuint id = 0;
  GLint model, viewProj, normalMatrix, lightViewProj, jointRows, baseColor, emission, texture, flat,
      lightDir, lightColor, ambientSky, ambientGround, shadowMap, shadowStrength, shadowTexel,
      cameraPos, fogColor, fogRange;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, skinVbo = 0, ibo = 0;
  uint64_t version = ~uint64_t(0);
  std::weak_ptr<Mesh> owner;
  std::vector<glm::uvec2> ranges;  // (first index, count) per sub-mesh
  GLsizei vertexCount = 0;
  bool skinned = false;
};

struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
};

struct SpriteVertex {  // 24 bytes
  glm::vec3 position;
  glm::vec2 uv;
  uint32_t color;
};

struct OverlayVertex {  // 20 bytes
  glm::vec2 position;
  glm::vec2 uv;
  uint32_t color;
};

struct SpriteBatch {
  uint32_t firstQuad, quadCount;
  bool additive;
  int mode;  // 0 soft dot, 1 texture, 2 strip
  TextureId texture;
  bool onTop = false;  // drawn over the scene, with no depth test
};

uint32_t PackColor(const glm::vec4& c) {
  glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
  return uint32_t(v.r) | uint32_t(v.g) << 8 | uint32_t(v.b) << 16 | uint32_t(v.a) << 24;
}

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

GLuint LinkProgram(const char* name, const char* vertex, const char* fragment,
                   const std::string& defines = "") {
  std::string prefix = "#version 300 es\n" + defines;
  std::string error;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, prefix + vertex, error);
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
  m.baseColor = loc("uBaseColor");
  m.emission = loc("uEmission");
  m.texture = loc("uTexture");
  m.flat = loc("uFlat");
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
  return m;
}

// Camera-like matrices for the light: same z flip as cameras, so one winding rule holds.
glm::mat4 FlippedView(const glm::vec3& eye, const glm::quat& rotation) {
  glm::mat4 world = glm::mat4_cast(rotation);
  world[3] = glm::vec4(eye, 1.0f);
  glm::mat4 flip(1.0f);
  flip[2][2] = -1.0f;
  return flip * glm::inverse(world);
}

struct FrameLight {
  glm::vec3 direction;  // the way the light travels
  glm::vec3 color;
  glm::vec3 ambientSky, ambientGround;
  bool shadows;
  float shadowStrength;
  float shadowDistance;
};

FrameLight LightOf(const Light* light) {
  FrameLight f;
  if (light) {
    f.direction = glm::normalize(light->GetTransform().Forward());
    f.color = glm::vec3(light->color) * std::max(0.0f, light->intensity);
    f.ambientSky = glm::vec3(light->ambientSky);
    f.ambientGround = glm::vec3(light->ambientGround);
    f.shadows = light->shadows;
    f.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    f.shadowDistance = std::max(1.0f, light->shadowDistance);
  } else {
    // No light in the scene: a soft sun from above, behind the camera's left shoulder.
    Light defaults;
    f.direction = glm::normalize(glm::vec3(0.45f, -1.0f, 0.35f));
    f.color = glm::vec3(defaults.color) * 0.9f;
    f.ambientSky = glm::vec3(defaults.ambientSky);
    f.ambientGround = glm::vec3(defaults.ambientGround);
    f.shadows = false;
    f.shadowStrength = 0.0f;
    f.shadowDistance = defaults.shadowDistance;
  }
  return f;
}

class GlBackend final : public Renderer::Backend {
 public:
  explicit GlBackend(Window& window) : window_(window) {}
  ~GlBackend() override;
  bool Init();

  bool IsNull() const override { return false; }
  void Render(World& world, const OverlayList& overlay) override;
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

 private:
  /// The scene targets at the 3D resolution, the frame target at the screen's size.
  void EnsureTargets(int width, int height, int frameWidth, int frameHeight);
  void DestroyTargets();
  void DrawWorld(World& world, Camera& camera);
  glm::mat4 LightMatrix(const Camera& camera, float aspect, const FrameLight& light) const;
  void ShadowPass(const glm::mat4& lightViewProj);
  void DrawMeshItem(const DrawItem& item, const MeshProgram& program);
  void DrawSprites(const Camera& camera, const glm::mat4& viewProj);
  void BuildLine(const LineRenderer& line, const glm::vec3& cameraPos);
  void BuildParticles(const ParticleSystem& system, const glm::vec3& right, const glm::vec3& up);
  void PostPass(const PostSettings& post);
  void DrawOverlay(const OverlayList& overlay);
  void SetupMeshProgram(const MeshProgram& p, const glm::mat4& viewProj, const glm::mat4& lightVP,
                        const glm::vec3& cameraPos, const Camera& camera, const FrameLight& light);
  void UploadJoints(const SkinnedMeshRenderer& skin, const MeshProgram& program);
  GpuMesh* Upload(const MeshPtr& mesh);
  GLuint Texture(TextureId id, bool repeat);
  TextureId MaterialTexture(const std::string& path);
  void EnsureQuadIndices(uint32_t quads);
  void PurgeMeshes();

  Window& window_;
  MeshProgram meshStatic_, meshSkinned_, shadowStatic_, shadowSkinned_;
  GLuint skyProgram_ = 0, spriteProgram_ = 0, overlayProgram_ = 0, postProgram_ = 0;
  GLuint emptyVao_ = 0, spriteVao_ = 0, spriteVbo_ = 0, overlayVao_ = 0, overlayVbo_ = 0;
  GLuint quadIbo_ = 0;
  uint32_t quadIndexCapacity_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int samples_ = 1;
  int width_ = 0, height_ = 0;            // scene targets: the 3D picture's resolution
  int frameWidth_ = 0, frameHeight_ = 0;  // frame target: the screen, where the overlay draws
  GLuint sceneFbo_ = 0, sceneColorRb_ = 0, sceneDepthRb_ = 0;
  GLuint resolveFbo_ = 0, resolveTex_ = 0;
  GLuint targetFbo_ = 0, targetTex_ = 0;
  bool hasFrame_ = false;

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<TextureId, GpuTexture> textures_;
  std::unordered_map<std::string, TextureId> materialTextures_;
  FrameScene scene_;
  FrameLight light_{};
  std::vector<glm::mat4> joints_;
  std::vector<glm::vec4> jointRows_;
  std::vector<SpriteVertex> spriteVertices_;
  std::vector<SpriteBatch> spriteBatches_;
  std::vector<OverlayVertex> overlayVertices_;
  bool warnedJoints_ = false;
};

// The context's version as 10 x major + minor (30 for ES 3.0).
int GlVersion() {
#ifdef __EMSCRIPTEN__
  // WebGL 2 reports itself as "OpenGL ES 3.0 (WebGL 2.0 ...)".
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
#else
  return epoxy_gl_version();
#endif
}

bool GlBackend::Init() {
  window_.MakeCurrent();
  if (const int version = GlVersion(); version < 30) {
    LogError("renderer: OpenGL ES 3.0 is needed, the context offers " + std::to_string(version));
    return false;
  }
  meshStatic_ = MakeMeshProgram("mesh", "", false);
  meshSkinned_ = MakeMeshProgram("skinned mesh", "#define SKINNED\n", false);
  shadowStatic_ = MakeMeshProgram("shadow", "#define SHADOW\n", true);
  shadowSkinned_ = MakeMeshProgram("skinned shadow", "#define SHADOW\n#define SKINNED\n", true);
  skyProgram_ = LinkProgram("sky", shaders::kFullScreenVertex, shaders::kSkyFragment);
  spriteProgram_ = LinkProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
  overlayProgram_ = LinkProgram("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment);
  postProgram_ = LinkProgram("post", shaders::kFullScreenVertex, shaders::kPostFragment);
  if (!meshStatic_.id || !meshSkinned_.id || !shadowStatic_.id || !shadowSkinned_.id ||
      !skyProgram_ || !spriteProgram_ || !overlayProgram_ || !postProgram_)
    return false;

  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::min(kWantedSamples, std::max(1, int(maxSamples)));

  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &quadIbo_);
  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                        (void*)offsetof(SpriteVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        (void*)offsetof(OverlayVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                        (void*)offsetof(OverlayVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                        (void*)offsetof(OverlayVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBindVertexArray(0);
  EnsureQuadIndices(1024);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // Clear once so a frame without casters samples "lit" everywhere.
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("renderer: the shadow map target is incomplete");
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Our view matrices mirror z (cameras look along +z), so front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  LogInfo(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
          ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
          std::to_string(samples_) + "x multisampling");
  return true;
}

GlBackend::~GlBackend() {
  window_.MakeCurrent();
  for (auto& [mesh, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    GLuint buffers[3] = {g.vbo, g.skinVbo, g.ibo};
    glDeleteBuffers(3, buffers);
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  DestroyTargets();
  GLuint programs[8] = {meshStatic_.id, meshSkinned_.id, shadowStatic_.id, shadowSkinned_.id,
                        skyProgram_,    spriteProgram_,  overlayProgram_,  postProgram_};
  for (GLuint p : programs)
    if (p) glDeleteProgram(p);
  GLuint vaos[3] = {emptyVao_, spriteVao_, overlayVao_};
  glDeleteVertexArrays(3, vaos);
  GLuint buffers[3] = {spriteVbo_, overlayVbo_, quadIbo_};
  glDeleteBuffers(3, buffers);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
}

void GlBackend::DestroyTargets() {
  GLuint fbos[3] = {sceneFbo_, resolveFbo_, targetFbo_};
  glDeleteFramebuffers(3, fbos);
  GLuint rbs[2] = {sceneColorRb_, sceneDepthRb_};
  glDeleteRenderbuffers(2, rbs);
  GLuint texs[2] = {resolveTex_, targetTex_};
  glDeleteTextures(2, texs);
  sceneFbo_ = resolveFbo_ = targetFbo_ = sceneColorRb_ = sceneDepthRb_ = resolveTex_ = targetTex_ =
      0;
  width_ = height_ = frameWidth_ = frameHeight_ = 0;
  hasFrame_ = false;
}

GLuint MakeColorTexture(int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void GlBackend::EnsureTargets(int width, int height, int frameWidth, int frameHeight) {
  if (width == width_ && height == height_ && frameWidth == frameWidth_ &&
      frameHeight == frameHeight_)
    return;
  DestroyTargets();
  width_ = width;
  height_ = height;
  frameWidth_ = frameWidth;
  frameHeight_ = frameHeight;
  resolveTex_ = MakeColorTexture(width, height);
  targetTex_ = MakeColorTexture(frameWidth, frameHeight);
  glGenFramebuffers(1, &sceneFbo_);
  glGenRenderbuffers(1, &sceneDepthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0,
                                   GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (samples_ > 1) {
    glGenRenderbuffers(1, &sceneColorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb_);
    glGenFramebuffers(1, &resolveFbo_);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthRb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("renderer: the scene target is incomplete");
  if (resolveFbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTex_, 0);
  }
  glGenFramebuffers(1, &targetFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTex_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    LogError("renderer: the render target is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::EnsureQuadIndices(uint32_t quads) {
  if (quads <= quadIndexCapacity_) return;
  uint32_t capacity = std::max(quads, quadIndexCapacity_ * 2);
  std::vector<uint32_t> indices(size_t(capacity) * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    uint32_t v = q * 4;
    uint32_t* i = &indices[size_t(q) * 6];
    i[0] = v;
    i[1] = v + 1;
    i[2] = v + 2;
    i[3] = v;
    i[4] = v + 2;
    i[5] = v + 3;
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

GpuMesh* GlBackend::Upload(const MeshPtr& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  if (g.vao && g.version == mesh->version && g.owner.lock() == mesh) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  ++stats.meshUploads;
  g.owner = mesh;
  g.version = mesh->version;
  const Mesh& m = *mesh;
  size_t n = m.positions.size();
  std::vector<float> interleaved(n * 8, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    float* v = &interleaved[i * 8];
    std::memcpy(v, &m.positions[i], 12);
    if (i < m.normals.size()) std::memcpy(v + 3, &m.normals[i], 12);
    if (i < m.uvs.size()) std::memcpy(v + 6, &m.uvs[i], 8);
  }
  std::vector<uint32_t> indices;
  g.ranges.clear();
  for (const SubMesh& s : m.subMeshes) {
    g.ranges.push_back({uint32_t(indices.size()), uint32_t(s.indices.size())});
    for (uint32_t idx : s.indices) indices.push_back(idx < n ? idx : 0);
  }
  g.vertexCount = GLsizei(n);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * 4), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, (void*)0);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, (void*)12);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, (void*)24);
  g.skinned = m.IsSkinned() && m.weights.size() == n;
  if (g.skinned) {
    if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
    std::vector<uint8_t> skin(n * 32);
    for (size_t i = 0; i < n; ++i) {
      std::memcpy(&skin[i * 32], &m.joints[i], 16);
      std::memcpy(&skin[i * 32 + 16], &m.weights[i], 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size()), skin.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_INT, 32, (void*)0);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 32, (void*)16);
  } else {
    glDisableVertexAttribArray(3);
    glDisableVertexAttribArray(4);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return &g;
}

void GlBackend::PurgeMeshes() {
  // Cut debris makes and drops meshes all the time; free the GPU copies of dead ones.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      GpuMesh& g = it->second;
      glDeleteVertexArrays(1, &g.vao);
      GLuint buffers[3] = {g.vbo, g.skinVbo, g.ibo};
      glDeleteBuffers(3, buffers);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

GLuint GlBackend::Texture(TextureId id, bool repeat) {
  const TextureImage* image = textures::Get(id);
  if (!image) image = textures::Get(0), id = 0;
  GpuTexture& t = textures_[id];
  if (t.id && t.version == image->version) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  t.version = image->version;
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t.id;
}

TextureId GlBackend::MaterialTexture(const std::string& path) {
  if (path.empty()) return 0;
  auto it = materialTextures_.find(path);
  if (it != materialTextures_.end()) return it->second;
  TextureId id = textures::LoadPng(path);  // logs once; a failure stays white
  materialTextures_[path] = id;
  return id;
}

glm::mat4 GlBackend::LightMatrix(const Camera& camera, float aspect,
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
      corners[d * 4 + k] = c + right * (k & 1 ? w : -w) + up * (k & 2 ? h : -h);
      center += corners[d * 4 + k] / 8.0f;
    }
  }
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - center));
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
  glm::vec2 texel = size / float(kShadowMapSize);
  lo = glm::floor((lo - 1.0f) / texel) * texel;
  hi = lo + texel * float(kShadowMapSize);
  glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, 0.1f, back + radius + 1.0f);
  return projection * view;
}

void GlBackend::ShadowPass(const glm::mat4& lightViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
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
  for (const DrawItem& item : scene_.casters) {
    const MeshProgram& p = item.skin ? shadowSkinned_ : shadowStatic_;
    if (bound != &p) {
      bound = &p;
      glUseProgram(p.id);
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    }
    GpuMesh* g = Upload(*item.mesh);
    if (item.skin && !g->skinned) continue;
    if (item.skin) UploadJoints(*item.skin, p);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glBindVertexArray(g->vao);
    if (item.subMesh < g->ranges.size()) {
      glm::uvec2 r = g->ranges[item.subMesh];
      glDrawElements(GL_TRIANGLES, GLsizei(r.y), GL_UNSIGNED_INT, (void*)(uintptr_t(r.x) * 4));
    } else {
      glDrawArrays(GL_TRIANGLES, 0, g->vertexCount);
    }
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
}

void GlBackend::UploadJoints(const SkinnedMeshRenderer& skin, const MeshProgram& program) {
  skin.ComputeJointMatrices(joints_);
  if (joints_.size() > size_t(kMaxJoints) && !warnedJoints_) {
    warnedJoints_ = true;
    LogWarn("renderer: " + skin.ToString() + " has " + std::to_string(joints_.size()) +
            " joints; only the first 64 move the mesh");
  }
  size_t count = std::min(joints_.size(), size_t(kMaxJoints));
  jointRows_.resize(std::max<size_t>(1, count) * 3);
  if (count == 0)
    jointRows_ = {glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0)};
  for (size_t i = 0; i < count; ++i)
    for (int r = 0; r < 3; ++r)
      jointRows_[i * 3 + r] =
          glm::vec4(joints_[i][0][r], joints_[i][1][r], joints_[i][2][r], joints_[i][3][r]);
  glUniform4fv(program.jointRows, GLsizei(jointRows_.size()), glm::value_ptr(jointRows_[0]));
}

void GlBackend::SetupMeshProgram(const MeshProgram& p, const glm::mat4& viewProj,
                                 const glm::mat4& lightVP, const glm::vec3& cameraPos,
                                 const Camera& camera, const FrameLight& light) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(light.direction));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambientSky, 1, glm::value_ptr(light.ambientSky));
  glUniform3fv(p.ambientGround, 1, glm::value_ptr(light.ambientGround));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
  glm::vec3 fogColor = camera.clear == CameraClear::Sky ? glm::vec3(camera.skyHorizonColor)
                                                        : glm::vec3(camera.backgroundColor);
  glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(p.fogRange, camera.fog ? camera.fogStart : 0.0f, camera.fog ? camera.fogEnd : 0.0f);
  glUniform1i(p.texture, 0);
  glUniform1i(p.shadowMap, 1);
  glUniform2f(p.shadowTexel, 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
}

void GlBackend::DrawMeshItem(const DrawItem& item, const MeshProgram& p) {
  GpuMesh* g = Upload(*item.mesh);
  if (item.skin && !g->skinned) return;
  if (item.skin) UploadJoints(*item.skin, p);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(p.baseColor, 1, glm::value_ptr(item.baseColor));
  glUniform3fv(p.emission, 1, glm::value_ptr(item.emission));
  glUniform1i(p.flat, item.material->flatShaded ? 1 : 0);
  glUniform1f(p.shadowStrength,
              light_.shadows && item.receiveShadows ? light_.shadowStrength : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Texture(MaterialTexture(item.material->texture), true));
  glBindVertexArray(g->vao);
  if (item.subMesh < g->ranges.size()) {
    glm::uvec2 r = g->ranges[item.subMesh];
    glDrawElements(GL_TRIANGLES, GLsizei(r.y), GL_UNSIGNED_INT, (void*)(uintptr_t(r.x) * 4));
    stats.triangles += int(r.y / 3);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, g->vertexCount);
    stats.triangles += int(g->vertexCount / 3);
  }
  ++stats.drawCalls;
}

void SetBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // The target's alpha stays 1 so screenshots are opaque.
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GlBackend::DrawWorld(World& world, Camera& camera) {
  // The screen's shape, not the target's: the picture is stretched over the screen, so it
  // matches the camera's projection of screen points even when the resolution rounds off.
  float aspect = float(frameWidth_) / float(frameHeight_);
  glm::mat4 view = camera.ViewMatrix();
  glm::mat4 viewProj = camera.ProjectionMatrix(aspect) * view;
  glm::vec3 cameraPos = camera.GetTransform().Position();
  light_ = LightOf(FindLight(world));
  glm::mat4 lightVP(1.0f);
  if (light_.shadows) lightVP = LightMatrix(camera, aspect, light_);
  CollectScene(world, viewProj, view, light_.shadows ? &lightVP : nullptr, scene_);
  stats.renderersVisible = scene_.visible;
  stats.renderersCulled = scene_.culled;
  if (light_.shadows) ShadowPass(lightVP);

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glm::vec4 bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  if (camera.clear == CameraClear::Sky) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram_);
    glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(inv));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uTop"), 1,
                 glm::value_ptr(glm::vec3(camera.skyTopColor)));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizon"), 1,
                 glm::value_ptr(glm::vec3(camera.skyHorizonColor)));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uBottom"), 1,
                 glm::value_ptr(glm::vec3(camera.skyBottomColor)));
    glm::vec3 sunDir = -light_.direction;
    glUniform3fv(glGetUniformLocation(skyProgram_, "uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(glGetUniformLocation(skyProgram_, "uSunColor"), 1, glm::value_ptr(light_.color));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  const MeshProgram* bound = nullptr;
  auto use = [&](const DrawItem& item) -> const MeshProgram& {
    const MeshProgram& p = item.skin ? meshSkinned_ : meshStatic_;
    if (bound != &p) {
      bound = &p;
      SetupMeshProgram(p, viewProj, lightVP, cameraPos, camera, light_);
    }
    return p;
  };
  for (const DrawItem& item : scene_.opaque) DrawMeshItem(item, use(item));
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : scene_.transparent) {
    SetBlend(item.blend);
    DrawMeshItem(item, use(item));
  }
  DrawSprites(camera, viewProj);
  glDepthMask(GL_TRUE);
  SetBlend(BlendMode::Opaque);
}

void GlBackend::BuildLine(const LineRenderer& line, const glm::vec3& cameraPos) {
  int n = line.PositionCount();
  uint32_t first = uint32_t(spriteVertices_.size() / 4);
  glm::vec3 prevA(0.0f), prevB(0.0f);
  glm::vec4 prevColor(0.0f);
  float prevT = 0.0f;
  for (int i = 0; i < n; ++i) {
    glm::vec3 p = line.WorldPosition(i);
    glm::vec3 before = line.WorldPosition(std::max(0, i - 1));
    glm::vec3 after = line.WorldPosition(std::min(n - 1, i + 1));
    glm::vec3 tangent = after - before;
    if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(0, 1, 0);
    glm::vec3 side = glm::cross(tangent, cameraPos - p);
    float len = glm::length(side);
    side = len > 1e-9f ? side / len : glm::vec3(1, 0, 0);
    float t = float(i) / float(n - 1);
    float width = line.startWidth + (line.endWidth - line.startWidth) * t;
    glm::vec4 color = glm::mix(line.startColor, line.endColor, t);
    const MaterialPropertyBlock& block = line.PropertyBlock();
    if (block.HasBaseColor()) color *= block.BaseColor();
    glm::vec3 a = p - side * (width * 0.5f), b = p + side * (width * 0.5f);
    if (i > 0) {
      uint32_t c0 = PackColor(prevColor), c1 = PackColor(color);
      spriteVertices_.push_back({prevA, {prevT, 0}, c0});
      spriteVertices_.push_back({a, {t, 0}, c1});
      spriteVertices_.push_back({b, {t, 1}, c1});
      spriteVertices_.push_back({prevB, {prevT, 1}, c0});
    }
    prevA = a;
    prevB = b;
    prevColor = color;
    prevT = t;
  }
  uint32_t quads = uint32_t(spriteVertices_.size() / 4) - first;
  if (quads)
    spriteBatches_.push_back({first, quads, line.blend == BlendMode::Additive, 2, 0, line.onTop});
}

void GlBackend::BuildParticles(const ParticleSystem& system, const glm::vec3& right,
                               const glm::vec3& up) {
  uint32_t first = uint32_t(spriteVertices_.size() / 4);
  const MaterialPropertyBlock& block = system.PropertyBlock();
  glm::vec4 blockTint = block.HasBaseColor() ? block.BaseColor() : glm::vec4(1.0f);
  for (const Particle& p : system.Particles()) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    float size = p.size * (system.sizeOverLifetime.x +
                           (system.sizeOverLifetime.y - system.sizeOverLifetime.x) * t);
    glm::vec4 color = glm::mix(system.colorOverLifetimeStart, system.colorOverLifetimeEnd, t) *
                      p.tint * blockTint;
    uint32_t c = PackColor(color);
    glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
    spriteVertices_.push_back({p.position - r - u, {0, 0}, c});
    spriteVertices_.push_back({p.position + r - u, {1, 0}, c});
    spriteVertices_.push_back({p.position + r + u, {1, 1}, c});
    spriteVertices_.push_back({p.position - r + u, {0, 1}, c});
  }
  uint32_t quads = uint32_t(spriteVertices_.size() / 4) - first;
  stats.particles += int(quads);
  if (!quads) return;
  TextureId texture = MaterialTexture(system.texture);
  spriteBatches_.push_back(
      {first, quads, system.blend == ParticleBlend::Additive, texture ? 1 : 0, texture});
}

void GlBackend::DrawSprites(const Camera& camera, const glm::mat4& viewProj) {
  spriteVertices_.clear();
  spriteBatches_.clear();
  glm::vec3 cameraPos = camera.GetTransform().Position();
  for (LineRenderer* line : scene_.lines)
    if (!line->onTop) BuildLine(*line, cameraPos);
  glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
  for (ParticleSystem* system : scene_.particles) BuildParticles(*system, right, up);
  for (LineRenderer* line : scene_.lines)
    if (line->onTop) BuildLine(*line, cameraPos);
  if (spriteBatches_.empty()) return;
  EnsureQuadIndices(uint32_t(spriteVertices_.size() / 4));
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spriteVertices_.size() * sizeof(SpriteVertex)),
               spriteVertices_.data(), GL_STREAM_DRAW);
  glUseProgram(spriteProgram_);
  glUniformMatrix4fv(glGetUniformLocation(spriteProgram_, "uViewProj"), 1, GL_FALSE,
                     glm::value_ptr(viewProj));
  glUniform1i(glGetUniformLocation(spriteProgram_, "uTexture"), 0);
  GLint modeLoc = glGetUniformLocation(spriteProgram_, "uMode");
  glDisable(GL_CULL_FACE);
  glBindVertexArray(spriteVao_);
  for (const SpriteBatch& b : spriteBatches_) {
    if (b.onTop)
      glDisable(GL_DEPTH_TEST);
    else
      glEnable(GL_DEPTH_TEST);
    SetBlend(b.additive ? BlendMode::Additive : BlendMode::Transparent);
    glUniform1i(modeLoc, b.mode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Texture(b.texture, false));
    glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(b.firstQuad) * 24));
    ++stats.drawCalls;
  }
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void GlBackend::PostPass(const PostSettings& post) {
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, frameWidth_, frameHeight_);  // stretches the 3D picture over the screen
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(postProgram_);
  glUniform1i(glGetUniformLocation(postProgram_, "uScene"), 0);
  glUniform1f(glGetUniformLocation(postProgram_, "uVignette"), post.vignette);
  glUniform1f(glGetUniformLocation(postProgram_, "uSaturation"), post.saturation);
  glUniform1f(glGetUniformLocation(postProgram_, "uContrast"), post.contrast);
  glUniform3fv(glGetUniformLocation(postProgram_, "uTint"), 1, glm::value_ptr(post.tint));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolveTex_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

void GlBackend::DrawOverlay(const OverlayList& overlay) {
  const auto& quads = overlay.Quads();
  if (quads.empty()) return;
  overlayVertices_.clear();
  for (const OverlayQuad& q : quads) {
    uint32_t c = PackColor(q.color);
    overlayVertices_.push_back({{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, c});
    overlayVertices_.push_back({{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c});
    overlayVertices_.push_back({{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, c});
    overlayVertices_.push_back({{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c});
  }
  EnsureQuadIndices(uint32_t(quads.size()));
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVertices_.size() * sizeof(OverlayVertex)),
               overlayVertices_.data(), GL_STREAM_DRAW);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glViewport(0, 0, frameWidth_, frameHeight_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Transparent);
  glUseProgram(overlayProgram_);
  glUniform2f(glGetUniformLocation(overlayProgram_, "uTargetSize"), float(frameWidth_),
              float(frameHeight_));
  glUniform1i(glGetUniformLocation(overlayProgram_, "uTexture"), 0);
  glBindVertexArray(overlayVao_);
  glActiveTexture(GL_TEXTURE0);
  // One draw per run of quads with the same texture, in list order.
  size_t start = 0;
  while (start < quads.size()) {
    size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
    glBindTexture(GL_TEXTURE_2D, Texture(quads[start].texture, false));
    glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                   (void*)(uintptr_t(start) * 24));
    ++stats.drawCalls;
    start = end;
  }
  SetBlend(BlendMode::Opaque);
}

void GlBackend::Render(World& world, const OverlayList& overlay) {
  ++stats.frames;
  stats.drawCalls = stats.triangles = stats.particles = stats.meshUploads = 0;
  stats.renderersVisible = stats.renderersCulled = 0;
  EnsureTargets(std::max(1, screen::ResolutionWidth()), std::max(1, screen::ResolutionHeight()),
                std::max(1, screen::Width()), std::max(1, screen::Height()));
  PostSettings post;
  if (Camera* camera = FindMainCamera(world)) {
    DrawWorld(world, *camera);
    post = scene_.post;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(0.05f, 0.05f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  PostPass(post);
  DrawOverlay(overlay);
  glBindVertexArray(0);
  hasFrame_ = true;
  if (stats.frames % 120 == 0) PurgeMeshes();
}

void GlBackend::Present() {
  if (window_.Offscreen() || !hasFrame_) return;
  glm::ivec2 drawable = window_.DrawableSize();
  glm::ivec4 r = LetterboxRect(drawable, {frameWidth_, frameHeight_});
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.x, drawable.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, r.x, r.y, r.x + r.z, r.y + r.w,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  window_.Swap();
}

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!hasFrame_) return false;
  width = frameWidth_;
  height = frameHeight_;
  rgba.resize(size_t(width) * size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace

std::unique_ptr<Renderer::Backend> CreateGlBackend(Window& window) {
  auto backend = std::make_unique<GlBackend>(window);
  if (!backend->Init()) return nullptr;
  return backend;
}

}  // namespace engine::render::detail
