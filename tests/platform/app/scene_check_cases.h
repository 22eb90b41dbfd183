#pragma once
// Runs `engine::content::CheckScene` over a table of fixture scenes: each passes, or is refused at
// the place given with a message that says what was expected.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/content/content.h"
#include "tests/support/test_world.h"

namespace kestrune::testing {

struct SceneCheckCase {
  const char* scene;
  const char* place;  // empty: the scene passes
  const char* expected;
};

inline void ExpectSceneChecks(std::initializer_list<SceneCheckCase> cases) {
  kestrune::testing::TestWorld world;
  for (const SceneCheckCase& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::ContentError error;
    const bool ok = engine::content::CheckScene(c.scene, world, error);
    EXPECT_EQ(ok, *c.place == '\0') << error.Message();
    if (ok) continue;
    EXPECT_EQ(error.file, c.scene);
    EXPECT_EQ(error.place, c.place);
    EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Message();
  }
}

}  // namespace kestrune::testing
