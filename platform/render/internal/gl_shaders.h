/*
 * Supplies the shader text for lit meshes and their shadow depth, the sky, sprites, the overlay
 * and the post step. Stages pair up by matching out and in names: kFullScreenVertex feeds vUv to
 * both the sky and the post fragment shader, while kMeshVertex built with SHADOW has no outputs,
 * which suits kEmptyFragment. The strings carry no #version line, and GLSL ES accepts one only at
 * the very start, so it must be put in front, followed by SKINNED or SHADOW. Joint j reads rows 3j
 * to 3j+2, so joint 63 ends at row 191; higher joints and slots are clamped to stay inside their
 * arrays.
 */
#pragma once
// Internal: GLSL ES 3.00 sources of the GL backend.

namespace engine::render::detail::shaders {

// Lit meshes; SKINNED adds joints, SHADOW keeps only the position (shadow map pass).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#ifdef SKINNED
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform vec4 uJointRows[192];  // 64 affine joint matrices, three rows each
#endif
uniform mat4 uModel;
uniform mat4 uViewProj;
#ifndef SHADOW
// The sub-mesh of each vertex picks its material's colours, so one draw covers every
// sub-mesh of a mesh whose materials differ only in colour.
layout(location = 5) in uint aSlot;
uniform vec4 uSlotColor[8];
uniform vec4 uSlotEmission[8];  // w: 1 for flat shading
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
flat out vec4 vBaseColor;
flat out vec4 vEmission;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
#endif
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 n = aNormal;
#ifdef SKINNED
  float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
  if (total > 0.001) {
    vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
      int j = int(min(aJoints[i], 63u)) * 3;
      float w = aWeights[i] / total;
      r0 += uJointRows[j] * w;
      r1 += uJointRows[j + 1] * w;
      r2 += uJointRows[j + 2] * w;
    }
    p = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
    n = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
  }
#endif
  vec4 world = uModel * p;
  gl_Position = uViewProj * world;
#ifndef SHADOW
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * n;
  vUv = aUv;
  vLightPos = uLightViewProj * world;
  vBaseColor = uSlotColor[min(aSlot, 7u)];
  vEmission = uSlotEmission[min(aSlot, 7u)];
#endif
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
flat in vec4 vBaseColor;
flat in vec4 vEmission;  // w: 1 for flat shading
uniform sampler2D uTexture;
uniform vec3 uLightDir;     // the way the light travels, unit length
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;  // 0 when this surface takes no shadows
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;     // start, end; end <= start switches fog off
out vec4 oColor;

float Shadow() {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
  return s * 0.25;
}

void main() {
  vec3 toCamera = uCameraPos - vWorldPos;
  vec3 n;
  // Taken outside the branch: a draw mixes flat and smooth sub-meshes.
  vec3 faceX = dFdx(vWorldPos), faceY = dFdy(vWorldPos);
  if (vEmission.w > 0.5) {
    // Face normals from screen derivatives: the faceted low-poly look on any mesh.
    n = normalize(cross(faceX, faceY));
    if (dot(n, toCamera) < 0.0) n = -n;
  } else {
    n = normalize(vNormal);
  }
  vec4 albedo = vBaseColor * texture(uTexture, vUv);
  float lit = max(dot(n, -uLightDir), 0.0);
  if (uShadowStrength > 0.0 && lit > 0.0) lit *= mix(1.0, Shadow(), uShadowStrength);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 color = albedo.rgb * (ambient + uLightColor * lit);
  // A faint rim keeps silhouettes readable against the sky.
  float rim = 1.0 - max(dot(n, normalize(toCamera)), 0.0);
  color += albedo.rgb * uAmbientSky * (rim * rim * rim) * 0.25;
  color += vEmission.rgb;
  if (uFogRange.y > uFogRange.x) {
    float f = clamp((length(toCamera) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  oColor = vec4(color, albedo.a);
}
)";

// Writes no colour; depth still comes from the rasterised position. GLSL ES programs need a
// fragment stage to link, even for a depth-only pass.
inline constexpr const char* kEmptyFragment = R"(
precision mediump float;
void main() {}
)";

// Needs no vertex attributes: vertices 0, 1 and 2 give p = (0,0), (2,0), (0,2), so clip corners
// (-1,-1), (3,-1), (-1,3). That one triangle covers the screen, with vUv running 0 to 1 across the
// visible part. Its z of 0 is mid-depth, not the far plane, so depth testing would let it hide
// geometry behind it.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point and subtracts the camera position to get the view ray.
// Both gradients start from uHorizon at t = 0, so no seam shows there; below it, uBottom is
// reached at t = -0.35, about 20 degrees down. uSunDir must be unit length and opposite to the
// light's travel. The sun adds a tight core and a wide glow, together 0.43 of uSunColor at its
// centre.
inline constexpr const char* kSkyFragment = R"(
precision highp float;
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;   // toward the sun
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
  vec4 far = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float t = dir.y;
  vec3 color = t > 0.0 ? mix(uHorizon, uTop, pow(smoothstep(0.0, 1.0, t), 0.55))
                       : mix(uHorizon, uBottom, smoothstep(0.0, 0.35, -t));
  float sun = max(dot(dir, uSunDir), 0.0);
  color += uSunColor * (pow(sun, 48.0) * 0.35 + pow(sun, 6.0) * 0.08);
  oColor = vec4(color, 1.0);
}
)";

// Particles and lines: world-space vertices with colour; uMode 0 soft dot, 1 texture, 2 strip.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uMode is a uniform, so a draw can hold only one mode. Modes 0 and 2 change alpha alone and
// ignore the texture; any value other than 0 or 1 is treated as a strip. A dot measures distance
// from the quad's centre (1 at mid-edge, about 1.41 at a corner), a strip only across v, so its u
// has no effect.
inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uMode == 0) {
    float d = length(vUv * 2.0 - 1.0);
    c.a *= smoothstep(1.0, 0.35, d);
  } else if (uMode == 1) {
    c *= texture(uTexture, vUv);
  } else {
    float d = abs(vUv.y * 2.0 - 1.0);
    c.a *= smoothstep(1.0, 0.6, d);
  }
  oColor = c;
}
)";

// Interface quads in pixels, origin bottom-left.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uint aSlot;  // 0: the texture; 1: a coverage texture; 2: plain colour
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
flat out uint vSlot;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSlot = aSlot;
  gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in uint vSlot;  // 0: the texture; 1: a coverage texture; 2: plain colour
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
  // The gradients are taken outside the branch, so the lookup picks its mip level as a plain
  // one would.
  vec2 dx = dFdx(vUv), dy = dFdy(vUv);
  vec4 t = vec4(1.0);
  if (vSlot == 0u) {
    t = textureGrad(uTexture, vUv, dx, dy);
  } else if (vSlot == 1u) {
    // A one-channel texture: white, its red as alpha (WebGL 2 has no swizzle).
    t = vec4(1.0, 1.0, 1.0, textureGrad(uTexture, vUv, dx, dy).r);
  }
  oColor = t * vColor;
}
)";

// Saturation 1, contrast 1, a white tint and vignette 0 leave the picture unchanged. The order
// matters: contrast pivots on 0.5, so 0.8 at contrast 1.5 becomes 0.95, and values pushed past 1
// can still be pulled back by tint or vignette, since clamping comes last. length(d) is 1 at
// mid-edge, where a vignette of 0.5 leaves about 0.59 of the light; the corners, at 1.41, get the
// full effect.
inline constexpr const char* kPostFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform float uVignette;
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uTint;
out vec4 oColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  float luma = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(luma), c, uSaturation);
  c = (c - 0.5) * uContrast + 0.5;
  c *= uTint;
  vec2 d = (vUv - 0.5) * 2.0;  // follows the screen's shape
  c *= 1.0 - uVignette * smoothstep(0.35, 1.25, length(d));
  oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::render::detail::shaders
