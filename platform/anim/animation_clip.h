#pragma once
// Keyframed bone motion: translation, rotation and scale curves per bone, addressed by the
// bone's path below the animator's object ("Hips/Spine/Head"; "" is the animator's object),
// plus events that call a method by name when playback crosses their time.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::anim {

/// How values between two keys are found. Cubic splines are imported as their key values
/// and played back linearly: our clips are sampled densely enough that the difference is
/// below what a low-poly character shows.
enum class Interpolation { Linear, Step };

/// Local pose of one bone.
struct BonePose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

template <class V>
struct Curve {
  std::vector<float> times;  // seconds, ascending
  std::vector<V> values;     // one per time
  Interpolation interpolation = Interpolation::Linear;
  bool Empty() const { return times.empty(); }
  /// Value at `t`, held flat before the first key and after the last.
  V Sample(float t) const;
};

struct BoneTrack {
  std::string path;  // below the animator's object
  Curve<glm::vec3> position;
  Curve<glm::quat> rotation;  // spherical interpolation along the short arc
  Curve<glm::vec3> scale;
};

struct AnimationEvent {
  float time = 0.0f;   // seconds into the clip, in [0, length]
  std::string method;  // a method registered on a component of the animator's object
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds; the last key time unless set longer
  bool loop = true;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;  // kept sorted by time

  /// Writes the animated channels of track `i` at clip time `t` into `pose`; channels the
  /// track does not animate are left as they are.
  void SampleTrack(size_t i, float t, BonePose& pose) const;
  /// Length from the keys (the largest key time), and events sorted by time.
  void Finish();
  BoneTrack& Track(const std::string& path);
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace engine::anim
