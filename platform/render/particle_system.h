#pragma once
// Particle effects: bursts and a steady rate of camera-facing sprites, simulated in world space
// on the game clock (slow motion slows them down). Effects are templates in content.
//
// Colour of a particle: colour over lifetime (start to end) x startColor x the property
// block's "_BaseColor" when set. Size: startSize x size over lifetime (start to end).

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/renderer_component.h"

namespace engine {

enum class ParticleShape { Sphere = 0, Cone = 1 };
enum class ParticleBlend { Additive = 0, Alpha = 1 };

struct Particle {  // 52 bytes
  glm::vec3 position;
  glm::vec3 velocity;
  glm::vec4 tint;  // startColor at emission
  float age;
  float lifetime;
  float size;
};

class ParticleSystem : public RendererComponent {
 public:
  bool playOnAwake = true;
  bool looping = true;
  /// One cycle of emission. [> 0] [Units: s]
  float duration = 1.0f;
  /// Particles per second while emitting. [>= 0]
  float rateOverTime = 10.0f;
  /// (time in the cycle in s, particle count) pairs.
  std::vector<glm::vec2> bursts;
  /// Random ranges (min, max).
  glm::vec2 startLifetime{0.6f, 1.0f};  // [> 0] [Units: s]
  glm::vec2 startSpeed{1.0f, 3.0f};     // [Units: wu/s]
  /// Sprite size at emission. [> 0] [Units: wu]
  float startSize = 0.25f;
  /// Size multiplier at birth and at death.
  glm::vec2 sizeOverLifetime{1.0f, 0.2f};
  glm::vec4 colorOverLifetimeStart{1.0f};
  glm::vec4 colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};
  /// Tint that code sets (the cut effect takes its sword's colour). Applies to new particles.
  glm::vec4 startColor{1.0f};
  /// Times the world's gravity (9.81 wu/s^2 down).
  float gravityModifier = 0.0f;
  ParticleShape shape = ParticleShape::Sphere;
  /// Sphere radius, or the radius of the cone's base disc. [>= 0] [Units: wu]
  float radius = 0.1f;
  /// Half-angle of the cone around the object's forward axis. [0..90] [Units: degrees]
  float angle = 25.0f;
  /// Live particles are capped here. [> 0]
  int maxParticles = 400;
  ParticleBlend blend = ParticleBlend::Additive;
  /// Optional sprite (content-relative PNG); empty draws a soft round dot.
  std::string texture;

  /// Starts (or restarts) a cycle from time 0.
  void Play();
  /// Stops emitting; live particles fade out as they would.
  void Stop();
  /// Stops and removes every particle.
  void Clear();
  /// From Play until Stop, or until a non-looping cycle has ended and its particles died.
  bool IsPlaying() const;
  /// Has live particles.
  bool IsAlive() const { return !particles_.empty(); }
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);
  /// Advances by `dt` seconds (Update calls it with the game clock's frame time).
  void Simulate(float dt);
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Seconds into the current cycle.
  float Time() const { return time_; }

  void OnEnable() override;
  void Update() override;

 private:
  /// A count from content, 0 to the cap.
  int CountWithin(float count) const;
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  std::vector<uint8_t> burstDone_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  bool emitting_ = false;
  bool playing_ = false;
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
