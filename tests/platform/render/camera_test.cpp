// The camera's projection both ways: world point to pixel, pixel to world ray.

#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/screen.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Checks that the camera's two projections undo each other, that they agree with hand-worked
// pixels, and which camera counts as the main one. A world point goes through WorldToScreenPoint
// to a pixel with depth, and ScreenPointToRay turns that pixel back into a ray that must pass
// through the point. The projection depends on the screen size, which is state shared outside the
// fixture, so tests set it before projecting and TearDown puts it back.
class CameraTest : public ::testing::Test {
 protected:
  void TearDown() override { screen::Reset(540, 1170); }
  Camera& MakeCamera(const glm::vec3& at, const glm::quat& rotation, float fov) {
    Object& o = world.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetRotation(rotation);
    Camera* c = o.AddComponent<Camera>();
    c->fieldOfView = fov;
    return *c;
  }
  kestrune::testing::TestWorld world;
};

/// Distance from `p` to the ray's line, and how far along the ray its foot lies.
float DistanceToRay(const Ray& ray, const glm::vec3& p, float* along) {
  *along = glm::dot(p - ray.origin, ray.direction);
  // The dot product gives the foot's place along the ray only for a unit direction, which the
  // round-trip test checks before calling this.
  return glm::length(p - ray.GetPoint(*along));
}

TEST_F(CameraTest, PixelOfAWorldPointCastsARayThroughIt) {
  struct Case {
    const char* what;
    glm::ivec2 screen;
    glm::vec3 cameraAt;
    glm::vec3 lookAlong;
    float fov;
  } cases[] = {
      {"the game's side view", {540, 1170}, {-16, 2, 0}, {1, 0, 0}, 50},
      {"looking down at a slant", {540, 1170}, {3, 12, -8}, {-0.2f, -1, 0.6f}, 35},
      {"landscape, wide lens", {1280, 720}, {0, 1, -10}, {0, 0, 1}, 90},
      {"far along a long level", {270, 585}, {400, 40, 300}, {1, -0.1f, 0.3f}, 50},
  };
  const glm::vec3 offsets[] = {{0, 0, 0}, {2, 3, -1},    {-4, -6, 2},
                               {1, 7, 5}, {-2, 0.5f, 9}, {3, -2, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen::Reset(c.screen.x, c.screen.y);
    // A new world for each case, so no camera from an earlier case remains.
    kestrune::testing::TestWorld w;
    Object& o = w.CreateObject("Cam");
    const glm::vec3 forward = glm::normalize(c.lookAlong);
    o.GetTransform().SetPosition(c.cameraAt);
    o.GetTransform().SetRotation(LookRotation(forward));
    Camera& camera = *o.AddComponent<Camera>();
    camera.fieldOfView = c.fov;
    for (const glm::vec3& offset : offsets) {
      // The longest offset is about 9.2, so with 20 ahead each point stays in front of the camera.
      // Some fall outside the picture and must still map back: in the side view, offset (-2, 0.5,
      // 9) is 9 to the side at depth 18, where half the width is 18 * tan(25 deg) * 540 / 1170 =
      // 3.9.
      const glm::vec3 point = c.cameraAt + forward * 20.0f + offset;
      const glm::vec3 pixel = camera.WorldToScreenPoint(point);
      // Depth is measured along the view axis, not as the straight distance to the point.
      EXPECT_NEAR(pixel.z, glm::dot(point - c.cameraAt, forward), 1e-3f) << "depth along the view";
      const Ray ray = camera.ScreenPointToRay(pixel);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      float along = 0.0f;
      const float miss = DistanceToRay(ray, point, &along);
      EXPECT_GT(along, 0.0f) << "the point is in front of the ray's origin";
      EXPECT_LT(miss, 2e-3f) << "offset " << offset.x << "," << offset.y << "," << offset.z;
    }
  }
}

TEST_F(CameraTest, AxisProjectsToTheCentreAndTheFieldOfViewToTheEdges) {
  screen::Reset(540, 1170);
  Camera& camera = MakeCamera({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f);
  const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 585.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // Half the vertical field of view up reaches the top row; +x is the screen's right.
  const float top = 10.0f * std::tan(glm::radians(30.0f));
  // At depth 10 the upper edge is 10 * tan(30 deg) = 5.77 up. It maps to y 1170 and the lower edge
  // to 0, so pixel y grows upwards.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 10}).y, 1170.0f, 1e-2f);
  EXPECT_NEAR(camera.WorldToScreenPoint({0, -top, 10}).y, 0.0f, 1e-2f);
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, 270.0f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
  // The centre pixel's ray runs along the camera's forward axis.
  const Ray ray = camera.ScreenPointToRay(glm::vec2(270.0f, 585.0f));
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
  // Rays start on the near plane, not at the camera's position.
  EXPECT_NEAR(ray.origin.z, camera.nearClip, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
  Object& other = world.CreateObject("Other");
  other.AddComponent<Camera>();
  // An untagged camera serves as the main one while no tagged camera exists.
  EXPECT_EQ(Camera::Main(), other.GetComponent<Camera>());
  Camera& main = MakeCamera({0, 0, 0}, glm::quat(1, 0, 0, 0), 50.0f);
  EXPECT_EQ(Camera::Main(), &main);
  // A disabled camera is passed over even with the tag, so the untagged one takes over again.
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), other.GetComponent<Camera>());
}

}  // namespace
}  // namespace engine
