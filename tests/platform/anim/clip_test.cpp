/*
 * Samples hand-built clips at chosen times and compares the resulting bone pose, covering
 * interpolation, times outside the keys, quaternion signs and channels without keys.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animation_clip.h"

namespace engine::anim {
namespace {

// Gives each channel its own keys: scale starts at 0.5 s and steps, while position and rotation
// run from 0 and interpolate. Finish comes after the keys are in place, and the length is then
// that of the last key, 1 s.
AnimationClip MakeClip() {
  AnimationClip clip;
  clip.name = "Test";
  BoneTrack& t = clip.Track("Arm");
  t.position.times = {0.0f, 1.0f};
  t.position.values = {{0, 0, 0}, {2, 4, 0}};
  t.rotation.times = {0.0f, 1.0f};
  t.rotation.values = {glm::quat(1, 0, 0, 0),
                       glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
  t.scale.times = {0.5f, 1.0f};
  t.scale.values = {{1, 1, 1}, {3, 3, 3}};
  t.scale.interpolation = Interpolation::Step;
  clip.Finish();
  return clip;
}

TEST(AnimationClip, SamplesKeysInterpolatesBetweenAndHoldsOutside) {
  const AnimationClip clip = MakeClip();
  EXPECT_FLOAT_EQ(clip.length, 1.0f);
  struct Case {
    float t;
    glm::vec3 position;
    float yawDegrees;
    glm::vec3 scale;
  };
  const Case cases[] = {
      {-1.0f, {0, 0, 0}, 0.0f, {1, 1, 1}},  // before the first key: held
      {0.0f, {0, 0, 0}, 0.0f, {1, 1, 1}},
      {0.25f, {0.5f, 1, 0}, 22.5f, {1, 1, 1}},
      {0.5f, {1, 2, 0}, 45.0f, {1, 1, 1}},      // slerp halfway is half the angle
      {0.75f, {1.5f, 3, 0}, 67.5f, {1, 1, 1}},  // step holds the earlier key
      {1.0f, {2, 4, 0}, 90.0f, {3, 3, 3}},
      {5.0f, {2, 4, 0}, 90.0f, {3, 3, 3}},  // after the last key: held
  };
  for (const Case& c : cases) {
    // A fresh pose for each case, since sampling leaves channels without keys untouched and old
    // values could hide a miss.
    BonePose pose;
    clip.SampleTrack(0, c.t, pose);
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(glm::distance(pose.position, c.position), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(pose.rotation)), c.yawDegrees, 1e-3f);
    EXPECT_NEAR(glm::distance(pose.scale, c.scale), 0.0f, 1e-5f);
  }
}

// A quaternion and its negative are the same rotation, but blending them as they stand takes the
// long way round: from 10 to 390 degrees, with 200 at the middle instead of 20.
TEST(AnimationClip, RotationTakesTheShortArcWhenKeysHaveOppositeSigns) {
  AnimationClip clip;
  BoneTrack& t = clip.Track("");
  t.rotation.times = {0.0f, 1.0f};
  const glm::quat a = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
  const glm::quat b = -glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));  // same as +30
  t.rotation.values = {a, b};
  clip.Finish();
  BonePose pose;
  clip.SampleTrack(0, 0.5f, pose);
  // Turning a vector gives a signed angle that does not depend on the quaternion's sign;
  // glm::angle would read 340 for a negated 20 degree turn.
  const glm::vec3 x = pose.rotation * glm::vec3(1, 0, 0);
  EXPECT_NEAR(glm::degrees(std::atan2(x.y, x.x)), 20.0f, 1e-3f);
}

// Position and scale have no keys, so the values already in the pose must survive. The lone key at
// 0 gives a length of 0, and sampling at 0.3 s is past its end.
TEST(AnimationClip, TrackLeavesChannelsItDoesNotAnimate) {
  AnimationClip clip;
  BoneTrack& t = clip.Track("Leg");
  t.rotation.times = {0.0f};
  t.rotation.values = {glm::angleAxis(1.0f, glm::vec3(1, 0, 0))};
  clip.Finish();
  BonePose pose;
  pose.position = {1, 2, 3};
  pose.scale = {2, 2, 2};
  clip.SampleTrack(0, 0.3f, pose);
  EXPECT_EQ(pose.position, glm::vec3(1, 2, 3));
  EXPECT_EQ(pose.scale, glm::vec3(2, 2, 2));
  EXPECT_FLOAT_EQ(clip.length, 0.0f);
}

}  // namespace
}  // namespace engine::anim
