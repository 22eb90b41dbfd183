// Scenes by build index: a requested load happens at the end of the frame, survivors stay,
// handles into the old scene test null, and a refused load changes nothing.

#include "platform/content/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/frame_loop.h"
#include "platform/content/content.h"
#include "platform/content/project_settings.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/time/clock.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"
#include "tests/platform/content/content_types.h"
#include "tests/support/frame_harness.h"
#include "tests/support/log_capture.h"

namespace engine::testing {
namespace {

// The scene singleton pattern: a slot that is refilled by a search when it is none or stale.
template <class T>
T* Instance(Ref<T>& slot) {
  if (!slot) slot = Running().Get<World>().FindFirstExact<T>();
  return slot.Get();
}

class Scenes : public ::testing::Test, protected kestrune::testing::FrameHarness {
 protected:
  Scenes() {
    RegisterContentTestTypes();
    TheJournal().Clear();
    content::SetRoot(KESTRUNE_SOURCE_DIR "/tests/platform/content/fixtures");
    content::ClearCaches();
    ContentError error;
    EXPECT_TRUE(content::LoadProjectSettings(error)) << error.Message();
    EXPECT_TRUE(scenes.LoadBuildList(error)) << error.Message();
    scenes.SetLoadListener([this](int index, const std::string& name) {
      loads.push_back(std::to_string(index) + " " + name);
    });
  }
  ~Scenes() override { content::ClearCaches(); }
  void Frame() { RunFrame(1.0f / 60.0f); }
  Probe* Labelled(const std::string& label) {
    for (Probe* p : world.FindAll<Probe>())
      if (p->label == label) return p;
    return nullptr;
  }

  std::vector<std::string> loads;
};

TEST_F(Scenes, TheBuildListGivesIndicesAndIndexZeroLoadsAtOnce) {
  EXPECT_EQ(scenes.SceneCount(), 3);
  EXPECT_EQ(scenes.BuildList()[1], "scenes/level1.json");
  EXPECT_EQ(scenes.ActiveBuildIndex(), -1);
  ContentError error;
  ASSERT_TRUE(scenes.LoadSceneNow(0, error)) << error.Message();
  EXPECT_EQ(scenes.ActiveBuildIndex(), 0);
  EXPECT_EQ(scenes.ActiveSceneName(), "Start");
  EXPECT_EQ(loads, (std::vector<std::string>{"0 Start"}));
  EXPECT_NE(world.FindObject("Loader"), nullptr);
}

TEST_F(Scenes, ALoadByIndexReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  ContentError error;
  ASSERT_TRUE(scenes.LoadSceneNow(0, error)) << error.Message();
  Frame();
  Object* progress = world.FindObject("Progress");
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(world.IsPersistent(*progress));
  Ref<Object> keeper = progress;
  Ref<Object> loader = world.FindObject("Loader");
  Ref<Probe> loaderProbe = Labelled("loader");
  Ref<Probe> slot;
  EXPECT_EQ(Instance(slot)->label, "progress");  // the first Probe of the start scene

  // Requested mid-frame (from Update): nothing changes until the frame ends.
  bool sawOldSceneAfterRequest = false;
  loaderProbe->onUpdate = [&](Probe&) {
    scenes.LoadScene(1);
    sawOldSceneAfterRequest = world.FindObject("Loader") != nullptr && !world.FindObject("Manager");
  };
  Frame();
  EXPECT_TRUE(sawOldSceneAfterRequest);
  EXPECT_FALSE(scenes.HasPendingLoad());
  EXPECT_EQ(scenes.ActiveBuildIndex(), 1);
  EXPECT_EQ(scenes.ActiveSceneName(), "Level 1");

  EXPECT_FALSE(loader);
  EXPECT_FALSE(loaderProbe);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(keeper.Get(), world.FindObject("Progress"));
  EXPECT_EQ(Instance(slot)->label, "progress") << "a survivor keeps its slot";

  Ref<Probe> manager = Labelled("manager1");
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->number, 1);

  // Template instances of the level, with their overrides.
  Object* a = world.FindObject("Enemy A");
  Object* b = world.FindObject("Enemy B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->layer, 11);
  EXPECT_EQ(a->GetComponent<Probe>()->number, 5);
  EXPECT_EQ(b->GetComponent<Probe>()->number, 99);
  EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), &b->GetTransform().Find("Weapon")->GetObject());
  EXPECT_EQ(world.FindObjectsWithTag("Enemy").size(), 2u);

  // Reloading the active index (a retry) makes fresh objects; handles into the old copy die.
  Ref<Object> oldA = a;
  Ref<Probe> oldManager = manager;
  scenes.LoadScene(scenes.ActiveBuildIndex());
  Frame();
  EXPECT_FALSE(oldA);
  EXPECT_FALSE(oldManager);
  EXPECT_NE(world.FindObject("Enemy A"), nullptr);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(loads, (std::vector<std::string>{"0 Start", "1 Level 1", "1 Level 1"}));

  scenes.LoadScene(2);
  Frame();
  EXPECT_EQ(world.FindObject("Enemy A"), nullptr);
  EXPECT_EQ(Labelled("manager2")->number, 2);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world.RootObjects().size(), 2u);  // Progress and the new Manager
}

TEST_F(Scenes, AnObjectsHooksAndRoutinesEndWithItsScene) {
  ContentError error;
  ASSERT_TRUE(scenes.LoadSceneNow(1, error)) << error.Message();
  Frame();
  TheJournal().Clear();
  scenes.LoadScene(2);
  Frame();
  std::vector<std::string> lines = TheJournal().Take();
  // The old scene's components close before the new scene's wake.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  ASSERT_LT(at("manager1:OnDestroy"), static_cast<long>(lines.size()));
  ASSERT_LT(at("manager2:Awake"), static_cast<long>(lines.size()));
  EXPECT_LT(at("manager1:OnDisable"), at("manager1:OnDestroy"));
  EXPECT_LT(at("manager1:OnDestroy"), at("manager2:Awake"));
  EXPECT_LT(at("enemy:OnDestroy"), at("manager2:Awake"));
}

TEST_F(Scenes, ARefusedLoadLeavesTheLoadedSceneAsItWas) {
  const kestrune::testing::LogCapture errors(LogLevel::Error);
  ContentError error;
  ASSERT_TRUE(scenes.LoadSceneNow(2, error));
  Ref<Object> manager = world.FindObject("Manager");

  EXPECT_FALSE(scenes.LoadSceneNow(7, error));
  EXPECT_EQ(error.Message(),
            "build.json: at scenes: expected a scene at build index 7 (the build has 3)");

  // A build list naming a file that is not there: the load is refused at the frame's end.
  scenes.SetBuildList(
      {"scenes/start.json", "scenes/level1.json", "scenes/level2.json", "scenes/gone.json"});
  scenes.LoadScene(3);
  Frame();
  EXPECT_TRUE(manager);
  EXPECT_EQ(scenes.ActiveBuildIndex(), 2);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0],
            "scene load refused: scenes/gone.json: expected an existing, readable file");
}

}  // namespace
}  // namespace engine::testing
