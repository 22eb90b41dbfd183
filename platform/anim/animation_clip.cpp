/*
 * Turns keyframe curves into bone poses at a given time and prepares clips for playback. Building
 * code gets tracks from Track, fills them, then calls Finish to settle the length and the event
 * order; after that SampleTrack reads without changing the clip. Sampling relies on ascending key
 * times with one value each.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace engine::anim {
namespace {

// Index of the last key at or before t, and the blend factor toward the next key.
bool FindSpan(const std::vector<float>& times, float t, size_t& i, float& f) {
  // Needs at least one key, which SampleTrack ensures by testing Empty first.
  const size_t n = times.size();
  if (t <= times.front()) {
    i = 0;
    f = 0.0f;
    return n > 1;
  }
  if (t >= times.back()) {
    i = n - 1;
    f = 0.0f;
    return false;
  }
  auto it = std::upper_bound(times.begin(), times.end(), t);
  // With keys at 0, 0.5 and 1 and t = 0.6, upper_bound finds index 2, so i = 1 and f = 0.1 / 0.5 =
  // 0.2.
  i = static_cast<size_t>(it - times.begin()) - 1;
  const float span = times[i + 1] - times[i];
  f = span > 0.0f ? (t - times[i]) / span : 0.0f;
  return true;
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float f) { return glm::mix(a, b, f); }
glm::quat Mix(const glm::quat& a, const glm::quat& b, float f) {
  // Short arc; glm::slerp already flips, but normalise to stay a unit quaternion.
  return glm::normalize(glm::slerp(a, b, f));
}

}  // namespace

template <class V>
V Curve<V>::Sample(float t) const {
  size_t i = 0;
  float f = 0.0f;
  const bool between = FindSpan(times, t, i, f);
  if (!between || interpolation == Interpolation::Step || f <= 0.0f) return values[i];
  return Mix(values[i], values[i + 1], f);
}

template struct Curve<glm::vec3>;
template struct Curve<glm::quat>;

void AnimationClip::SampleTrack(size_t i, float t, BonePose& pose) const {
  const BoneTrack& track = tracks[i];
  if (!track.position.Empty()) pose.position = track.position.Sample(t);
  if (!track.rotation.Empty()) pose.rotation = track.rotation.Sample(t);
  if (!track.scale.Empty()) pose.scale = track.scale.Sample(t);
}

void AnimationClip::Finish() {
  float last = 0.0f;
  for (const BoneTrack& track : tracks) {
    if (!track.position.Empty()) last = std::max(last, track.position.times.back());
    if (!track.rotation.Empty()) last = std::max(last, track.rotation.times.back());
    if (!track.scale.Empty()) last = std::max(last, track.scale.times.back());
  }
  // A longer length set beforehand survives: keys ending at 0.8 with length 1 keep 1, a hold at
  // the end.
  length = std::max(length, last);
  // Stable, so events at the same time keep the order they were added in.
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

BoneTrack& AnimationClip::Track(const std::string& path) {
  for (BoneTrack& t : tracks)
    if (t.path == path) return t;
  // Growing the vector can move its elements, so do not hold a track reference across another
  // call.
  tracks.push_back({});
  tracks.back().path = path;
  return tracks.back();
}

}  // namespace engine::anim
