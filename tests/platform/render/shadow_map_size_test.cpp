// The shadow map follows the 3D picture's size: no finer than its pixels, within the limits.
#include <gtest/gtest.h>

#include "platform/render/internal/gl_shadow_pass.h"

namespace engine::render::detail {
namespace {

TEST(ShadowMapSize, FollowsTheLongerSideOfThePicture) {
  const struct {
    int width, height, size;
  } cases[] = {
      {540, 1170, 1024},                    // a phone at full scale
      {1170, 540, 1024},                    // turned
      {270, 585, 512},                      // render scale 0.5
      {1080, 2340, 1024},                   // above the largest map
      {1024, 1, 1024},                      // a power of two itself
      {1023, 1, 512},     {108, 234, 256},  // below the smallest map
      {1, 1, 256},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(ShadowMapSizeFor(c.width, c.height), c.size);
  }
}

}  // namespace
}  // namespace engine::render::detail
