/*
 * Describes the render components to the reflection system so that their fields and some methods
 * can be reached by name. The single function builds one description per component type: a type
 * name with a help text, then pairs of a public name and a member pointer, closed by Register.
 * Nothing is simulated or drawn here. The strings and the member pointers are tied together only
 * by these lines, so a renamed or retyped member has to be followed up here.
 */
#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer_overrides.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/virtual_camera.h"

namespace engine {

// Each chain stands alone and ends in its own Register call. Ranges and units in square brackets
// are part of the help text: this function passes them on as words and clamps nothing, so code
// that reads a field can't take the range as enforced by this table.
void RegisterRenderTypes() {
  // Extra sub-meshes reuse the last material: with three sub-meshes and two materials, slots 0, 1
  // and 2 draw with materials 0, 1 and 1. StaticBatches::Merge follows the same rule. It also
  // keeps renderers with different shadow flags in separate batches.
  TypeBuilder<MeshRenderer>("MeshRenderer", "Draws the MeshFilter's mesh with shared materials.")
      .Field("materials", &MeshRenderer::materials,
             "One material per sub-mesh; the last repeats for extra sub-meshes.")
      .Field("castShadows", &MeshRenderer::castShadows, "Drawn into the sun's shadow map.")
      .Field("receiveShadows", &MeshRenderer::receiveShadows, "Darkened in shadow.")
      .Register();
  // Registered without fields because its block is filled at run time by the free function
  // SetPropertyBlock, which adds the component when a skinned renderer first needs it.
  TypeBuilder<RendererOverrides>("RendererOverrides",
                                 "Colour overrides of the skinned renderer on the same object "
                                 "(set by code through property blocks).")
      .Register();
  // The near plane has to stay above 0 because a perspective projection has no usable depth range
  // at 0, and the far plane has to lie beyond it. Fog has no colour of its own: skyHorizonColor
  // serves both, so changing it shifts sky and fog together.
  TypeBuilder<Camera>("Camera", "Renders the scene; the main one is tagged \"MainCamera\".")
      .Field("fieldOfView", &Camera::fieldOfView, "Vertical field of view. [1..179] [degrees]")
      .Field("nearClip", &Camera::nearClip, "Near clip plane. [> 0] [wu]")
      .Field("farClip", &Camera::farClip, "Far clip plane. [> nearClip] [wu]")
      .Field("clear", &Camera::clear, "0: sky gradient, 1: solid backgroundColor.")
      .Field("backgroundColor", &Camera::backgroundColor, "Clear colour with clear = 1.")
      .Field("skyTopColor", &Camera::skyTopColor, "Sky straight up.")
      .Field("skyHorizonColor", &Camera::skyHorizonColor,
             "Sky at the horizon; also the fog colour.")
      .Field("skyBottomColor", &Camera::skyBottomColor, "Below the horizon.")
      .Field("fog", &Camera::fog, "Distance fog toward the horizon colour.")
      .Field("fogStart", &Camera::fogStart, "Fog begins. [wu]")
      .Field("fogEnd", &Camera::fogEnd, "Fog is full. [> fogStart] [wu]")
      .Register();
  // The blend runs on real time, so slowed or paused game time doesn't stretch it, unlike the
  // sample lifetime of TrailRenderer, which counts game time.
  TypeBuilder<CameraBrain>("CameraBrain",
                           "On the main camera: follows the live VirtualCamera in LateUpdate.")
      .Field("blendTime", &CameraBrain::blendTime,
             "Ease in-out between live cameras, real time. [>= 0] [s]")
      .Register();
  // With lookAt empty the view direction is the negated offset: a followOffset of (0, 5, -10)
  // looks along (0, -5, 10), which points from the camera back to the followed object.
  TypeBuilder<VirtualCamera>("VirtualCamera",
                             "A camera placement; the active one with the highest priority "
                             "drives the main camera.")
      .Field("priority", &VirtualCamera::priority,
             "Higher wins; ties go to the latest switched on.")
      .Field("follow", &VirtualCamera::follow, "Followed object (position + followOffset).")
      .Field("lookAt", &VirtualCamera::lookAt, "Looked-at object; empty looks along -followOffset.")
      .Field("followOffset", &VirtualCamera::followOffset, "Offset from the follow target. [wu]")
      .Field("fieldOfView", &VirtualCamera::fieldOfView,
             "Vertical field of view. [1..179] [degrees]")
      .Register();
  // Direction isn't a field: it comes from the object's forward axis, so the light is aimed by
  // rotating its object. Intensity has a lower bound of 0 but no stated upper one.
  TypeBuilder<Light>("Light", "The sun: directional light along the object's forward axis.")
      .Field("color", &Light::color, "Light colour.")
      .Field("intensity", &Light::intensity, "Multiplies the colour. [>= 0]")
      .Field("shadows", &Light::shadows, "Casts shadows.")
      .Field("shadowStrength", &Light::shadowStrength, "Darkness of shadows. [0..1]")
      .Field("shadowDistance", &Light::shadowDistance,
             "Shadows reach this far from the camera. [wu]")
      .Field("ambientSky", &Light::ambientSky, "Ambient light from above.")
      .Field("ambientGround", &Light::ambientGround, "Ambient light from below.")
      .Register();
  // Rate, lifetime and cap depend on each other: 20 particles per second living 2 seconds each
  // settle at about 40 alive, so a smaller maxParticles would cut into the steady stream. Gravity
  // is a multiplier, so 0.5 means 4.905 wu/s^2 downward. The angle matters to the cone shape only,
  // while the radius serves both shapes.
  TypeBuilder<ParticleSystem>("ParticleSystem", "Camera-facing sprites simulated in world space.")
      .Field("playOnAwake", &ParticleSystem::playOnAwake,
             "Plays each time the object is switched on.")
      .Field("looping", &ParticleSystem::looping, "Cycles repeat.")
      .Field("duration", &ParticleSystem::duration, "One cycle. [> 0] [s]")
      .Field("rateOverTime", &ParticleSystem::rateOverTime, "Particles per second. [>= 0]")
      .Field("bursts", &ParticleSystem::bursts, "List of [time s, count] in the cycle.")
      .Field("startLifetime", &ParticleSystem::startLifetime, "Random range [min, max]. [s]")
      .Field("startSpeed", &ParticleSystem::startSpeed, "Random range [min, max]. [wu/s]")
      .Field("startSize", &ParticleSystem::startSize, "Sprite size at birth. [wu]")
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime,
             "Size multiplier [birth, death].")
      .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart, "Colour at birth.")
      .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd, "Colour at death.")
      .Field("startColor", &ParticleSystem::startColor, "Tint of new particles.")
      .Field("gravityModifier", &ParticleSystem::gravityModifier, "Times 9.81 wu/s^2 down.")
      .Field("shape", &ParticleSystem::shape, "0: sphere, 1: cone along +z.")
      .Field("radius", &ParticleSystem::radius, "Sphere or cone-base radius. [wu]")
      .Field("angle", &ParticleSystem::angle, "Cone half-angle. [0..90] [degrees]")
      .Field("maxParticles", &ParticleSystem::maxParticles, "Cap on live particles. [> 0]")
      .Field("blend", &ParticleSystem::blend, "0: additive, 1: alpha.")
      .Field("texture", &ParticleSystem::texture, "Sprite PNG; empty: a soft round dot.")
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Register();
  // The blend numbers differ from those of ParticleSystem: additive is 2 here but 0 there, and 0
  // means alpha here. A value copied from one component to the other changes its look.
  TypeBuilder<LineRenderer>("LineRenderer", "A camera-facing strip through its points.")
      .Field("positions", &LineRenderer::positions, "Points, at least two.")
      .Field("useWorldSpace", &LineRenderer::useWorldSpace, "Points are world positions.")
      .Field("startWidth", &LineRenderer::startWidth, "Width at the first point. [wu]")
      .Field("endWidth", &LineRenderer::endWidth, "Width at the last point. [wu]")
      .Field("startColor", &LineRenderer::startColor, "Colour at the first point.")
      .Field("endColor", &LineRenderer::endColor, "Colour at the last point.")
      .Field("blend", &LineRenderer::blend, "0/1: alpha blended, 2: additive.")
      .Field("onTop", &LineRenderer::onTop, "Drawn over the scene, whatever lies in front.")
      .Register();
  // Needs a LineRenderer on the same object for its look. As the points run from newest to oldest,
  // that component's startWidth and startColor belong to the end at the moving object, and
  // endWidth and endColor to the fading tail.
  TypeBuilder<TrailRenderer>("TrailRenderer",
                             "A streak behind the moving object, drawn by the LineRenderer on the "
                             "same object from the newest sample to the oldest.")
      .Field("emitting", &TrailRenderer::emitting, "Samples the object's position every frame.")
      .Field("time", &TrailRenderer::time, "How long a sample lives, game time. [> 0] [s]")
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance,
             "Distance moved before a new sample is kept. [>= 0] [wu]")
      .Method("Begin", &TrailRenderer::Begin)
      .Method("End", &TrailRenderer::End)
      .Method("Clear", &TrailRenderer::Clear)
      .Register();
  // The neutral grade is saturation 1 and contrast 1 with a white tint and no vignette. Zero is
  // not neutral for the first two: saturation 0 gives grey, and contrast has to stay above 0.
  TypeBuilder<PostProcessVolume>("PostProcessVolume", "Full-screen colour grade and vignette.")
      .Field("weight", &PostProcessVolume::weight, "Blend weight. [0..1]")
      .Field("vignetteIntensity", &PostProcessVolume::vignetteIntensity, "Corner darkening. [0..1]")
      .Field("saturation", &PostProcessVolume::saturation, "1 unchanged, 0 grey. [>= 0]")
      .Field("contrast", &PostProcessVolume::contrast, "1 unchanged. [> 0]")
      .Field("tint", &PostProcessVolume::tint, "Colour multiplier.")
      .Register();
}

}  // namespace engine
