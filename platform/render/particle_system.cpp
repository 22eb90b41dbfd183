/*
 * Emits and moves particles on the CPU. Update passes the clock's frame time to Simulate, which
 * ages and moves the live particles, then walks the emission cycle and creates new ones through
 * Emit. Emitting and playing are separate flags, because a non-looping effect stops emitting at
 * the end of its cycle but counts as playing until its last particle dies.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine_context.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/time/clock.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and the same seed gives the same effect in repeatable runs.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
  // never returned.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  emitting_ = true;
  playing_ = true;
  burstDone_.assign(bursts.size(), 0);
}

void ParticleSystem::Stop() {
  emitting_ = false;
  playing_ = false;
}

void ParticleSystem::Clear() {
  Stop();
  particles_.clear();
}

bool ParticleSystem::IsPlaying() const { return playing_; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  const Clock* clock = FindRunning<Clock>();
  if (!clock) return;
  Simulate(clock->DeltaTime());
}

int ParticleSystem::CountWithin(float count) const {
  const float cap = float(std::max(1, maxParticles));
  // Capping before the cast keeps a huge count from overflowing int; a NaN fails the comparison
  // and gives 0.
  return count >= 1.0f ? int(std::min(count, cap)) : 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (int(particles_.size()) >= std::max(1, maxParticles)) return;
  const Transform& t = GetTransform();
  glm::vec3 localPos(0.0f), localDir(0.0f, 0.0f, 1.0f);
  if (shape == ParticleShape::Sphere) {
    // A uniform z with a uniform angle spreads directions evenly over the sphere. The cube root
    // below does the same for the volume: a draw of 0.5 lands at 0.79 of the radius.
    float z = Random01() * 2.0f - 1.0f;
    float a = Random01() * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    localDir = glm::vec3(r * std::cos(a), r * std::sin(a), z);
    localPos = localDir * (radius * std::cbrt(Random01()));
  } else {
    float a = Random01() * glm::two_pi<float>();
    float d = radius * std::sqrt(Random01());
    localPos = glm::vec3(d * std::cos(a), d * std::sin(a), 0.0f);
    // Directions spread up to `angle` from the axis, further out toward the rim.
    float spread = glm::radians(std::clamp(angle, 0.0f, 90.0f));
    // At half the radius a 30 degree cone tilts by 15. A zero radius would divide by zero, so
    // there the tilt is drawn at random instead.
    float tilt = radius > 0.0f ? spread * (d / radius) : spread * std::sqrt(Random01());
    localDir =
        glm::vec3(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt));
  }
  glm::quat rot = t.Rotation();
  auto lerp = [this](glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); };
  Particle p;
  p.position = t.Position() + rot * localPos;
  p.velocity = rot * localDir * lerp(startSpeed);
  p.tint = startColor;
  p.age = 0.0f;
  p.lifetime = std::max(0.01f, lerp(startLifetime));
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  // Age and move the live ones first, so particles born this step start fresh.
  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // step. Particle order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!emitting_) {
    if (playing_ && !looping && particles_.empty()) playing_ = false;
    return;
  }
  // The burst list is public and may change size during play; the flags must match it before they
  // are indexed below.
  if (burstDone_.size() != bursts.size()) burstDone_.assign(bursts.size(), 0);
  // A cycle of zero length would never use up the remaining time, and the loop below would not
  // end.
  float cycle = std::max(0.001f, duration);
  float remaining = dt;
  // Walk the step across cycle ends so a long frame still fires every burst once per cycle.
  while (emitting_) {
    // With a 1 s cycle at 0.9 s, a looping effect splits a 0.3 s frame into 0.1 s up to the wrap
    // and 0.2 s of the next cycle.
    float step = std::min(remaining, cycle - time_);
    float end = time_ + step;
    for (size_t b = 0; b < bursts.size(); ++b)
      if (!burstDone_[b] && bursts[b].x <= end) {
        burstDone_[b] = 1;
        Emit(CountWithin(bursts[b].y));
      }
    // No more is owed than the cap holds: a huge rate or burst stays a count an int can take.
    emitDebt_ = std::clamp(emitDebt_ + std::max(0.0f, rateOverTime) * step, 0.0f,
                           float(std::max(1, maxParticles)) + 1.0f);
    // The fraction is carried over: 10 per second at 0.016 s adds 0.16 a step, so the first
    // particle comes on the seventh step and 0.12 stays owed.
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
    time_ = end;
    remaining -= step;
    if (time_ >= cycle) {
      if (looping) {
        time_ = 0.0f;
        burstDone_.assign(bursts.size(), 0);
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
    if (remaining <= 0.0f) break;
  }
  if (!emitting_ && !looping && particles_.empty()) playing_ = false;
}

}  // namespace engine
