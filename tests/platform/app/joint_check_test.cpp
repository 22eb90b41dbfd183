// `kestrune check` refuses joints that could not hold: no body on one side, limits out of range.

#include "platform/app/joint_check.h"

#include <gtest/gtest.h>

#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

TEST(JointCheck, JointsWithoutABodyOrWithLimitsOutOfRangeFailTheCheckWithTheirPlace) {
  RegisterModuleTypes();
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  content::SetRoot(KESTRUNE_SOURCE_DIR "/tests/platform/app/fixtures/joints");
  content::SetObjectCheck(CheckObjectContent);
  const struct {
    const char* scene;
    const char* place;  // empty: the scene passes
    const char* expected;
  } cases[] = {
      {"scenes/good.json", "", ""},
      {"scenes/no_body.json", "Lower.FixedJoint.connectedBody", "another object's Rigidbody"},
      {"scenes/missing_body.json", "objects[0].components[2].fields.connectedBody",
       "named \"Upper\""},
      {"scenes/not_a_body.json", "objects[1].components[2].fields.connectedBody",
       "with a Rigidbody"},
      {"scenes/twist_too_far.json", "Lower.CharacterJoint.twistLimits", "-89 <= low"},
      {"scenes/hinge_past_rest.json", "Lower.HingeJoint.limits", "low <= 0 <= high"},
  };
  kestrune::testing::TestWorld world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ContentError error;
    const bool ok = content::CheckScene(c.scene, world, error);
    EXPECT_EQ(ok, *c.place == '\0') << error.Message();
    if (ok) continue;
    EXPECT_EQ(error.file, c.scene);
    EXPECT_EQ(error.place, c.place);
    EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Message();
  }
  content::SetObjectCheck({});
  content::ClearCaches();
}

}  // namespace
}  // namespace engine
