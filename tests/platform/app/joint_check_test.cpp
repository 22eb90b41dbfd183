// `kestrune check` refuses joints that could not hold: no body on one side, limits out of range.

#include "platform/app/joint_check.h"

#include <gtest/gtest.h>

#include "platform/app/engine_systems.h"
#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/app/scene_check_cases.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// Places come in two forms here: `Lower.FixedJoint.connectedBody` names object, component and
// field, while `objects[0].components[2].fields.connectedBody` is the path in the scene's JSON.
TEST(JointCheck, JointsWithoutABodyOrWithLimitsOutOfRangeFailTheCheckWithTheirPlace) {
  RegisterModuleTypes();
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  content::SetRoot(KESTRUNE_SOURCE_DIR "/tests/platform/app/fixtures/joints");
  // The object check belongs to the content module, not to one call, so it is set before the
  // scenes are checked and taken off afterwards; otherwise it would stay on for later tests in the
  // same process.
  content::SetObjectCheck(CheckObjectContent);
  // The first row has an empty place and so must pass.
  kestrune::testing::ExpectSceneChecks({
      {"scenes/good.json", "", ""},
      {"scenes/no_body.json", "Lower.FixedJoint.connectedBody", "another object's Rigidbody"},
      {"scenes/missing_body.json", "objects[0].components[2].fields.connectedBody",
       "named \"Upper\""},
      {"scenes/not_a_body.json", "objects[1].components[2].fields.connectedBody",
       "with a Rigidbody"},
      {"scenes/twist_too_far.json", "Lower.CharacterJoint.twistLimits", "-89 <= low"},
      {"scenes/hinge_past_rest.json", "Lower.HingeJoint.limits", "low <= 0 <= high"},
  });
  content::SetObjectCheck({});
  content::ClearCaches();
}

}  // namespace
}  // namespace engine
