/*
 * Drives an Animator on a bare two-object character and checks the events it fires, the states it
 * moves through and the arm pose it leaves. The playback tests build clips in code, parse a JSON
 * controller over them, put the animator and a recording probe on the root, then step time by hand
 * with AdvanceAnimators. Their expectations rest on one order within a step: transitions are
 * checked first, against the time reached by the step before, and the current state then moves on
 * by the whole step. Two further tests give the controller parser and the file reader bad input
 * and compare the error text.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/anim/internal/controller_parse.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/anim/anim_test_util.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace engine::anim {
namespace {

using testing::EventProbe;

// A 0.6 s "Cut" clip that swings the arm about z, with the hero's two events, and a 1 s
// "Idle" clip that holds the arm at rest.
std::vector<AnimationClipPtr> Clips(bool cutLoops) {
  auto idle = std::make_shared<AnimationClip>();
  idle->name = "Idle";
  BoneTrack& it = idle->Track("Arm");
  it.rotation.times = {0.0f, 1.0f};
  // Two identity keys keep the arm at 0 degrees, while the second key's time gives the clip its 1
  // s length.
  it.rotation.values = {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
  idle->Finish();

  auto cut = std::make_shared<AnimationClip>();
  cut->name = "Cut";
  cut->loop = cutLoops;
  BoneTrack& ct = cut->Track("Arm");
  // 90 degrees over 0.6 s is 150 degrees per second, so an arm angle can be read back as a clip
  // time: 0.25 s gives 37.5 degrees.
  ct.rotation.times = {0.0f, 0.6f};
  ct.rotation.values = {glm::quat(1, 0, 0, 0),
                        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))};
  cut->events = {{0.35f, "DelayedCut"}, {0.25f, "PauseCut"}};  // Finish sorts them
  cut->Finish();
  // The order matters to callers that index the result: the crossfade test takes entry 1 as Cut.
  return {idle, cut};
}

// Builds the state graph shared by most playback tests. Idle is left by the Cut trigger or the Run
// bool, and Hit leads to Hurt from any state. Hurt's way back has neither a condition nor an exit
// time, and the tests expect it to wait for the end of the clip. The looping variant removes a
// transition by its index, so a new entry placed ahead of Cut to Idle would make it drop the wrong
// one.
AnimatorControllerPtr Controller(bool cutLoops = false) {
  nlohmann::json j = R"({
    "parameters": [ {"name": "Cut", "type": "trigger"}, {"name": "Run", "type": "bool"},
                    {"name": "Hit", "type": "trigger"} ],
    "defaultState": "Idle",
    "states": [ {"name": "Idle", "clip": "Idle"}, {"name": "Cut", "clip": "Cut"},
                {"name": "Run", "clip": "Idle"}, {"name": "Hurt", "clip": "Idle", "loop": false} ],
    "transitions": [
      {"from": "Idle", "to": "Cut", "conditions": [ {"parameter": "Cut"} ]},
      {"from": "Cut", "to": "Idle", "exitTime": 1.0},
      {"from": "Idle", "to": "Run", "conditions": [ {"parameter": "Run"} ]},
      {"from": "Run", "to": "Idle", "conditions": [ {"parameter": "Run", "is": false} ]},
      {"from": "any", "to": "Hurt", "conditions": [ {"parameter": "Hit"} ]},
      {"from": "Hurt", "to": "Idle"} ]
  })"_json;
  // A looping Cut plays on until told otherwise: its exit-time transition would end it after
  // the first loop.
  if (cutLoops) j["transitions"].erase(1);
  ControllerResult r = ParseAnimatorController(j, Clips(cutLoops), "test controller");
  // ASSERT_TRUE needs a function returning void, so a failed parse is recorded here and the
  // calling test carries on.
  EXPECT_TRUE(r) << r.error;
  return r.controller;
}

// Plain pointers to objects and components created in the test's world; they are of use only while
// that world exists.
struct Character {
  Object* root;
  Object* arm;
  Animator* animator;
  EventProbe* probe;
};

// Puts the animator and the probe on the same object, because the probe looks up its Animator
// there when an event arrives. The arm is a child named as the clips' track is, which is how the
// pose reaches it.
Character MakeCharacter(World& world, AnimatorControllerPtr controller) {
  // Gives the probe's methods the names that the clip events use. Repeated calls return early once
  // the type is known.
  EventProbe::Register();
  Object& root = world.CreateObject("Hero");
  Object& arm = world.CreateObject("Arm", &root.GetTransform());
  auto* animator = root.AddComponent<Animator>();
  animator->controller = std::move(controller);
  auto* probe = root.AddComponent<EventProbe>();
  return {&root, &arm, animator, probe};
}

// The size of the arm's turn in degrees, whatever its axis or direction, so it suits these clips,
// which turn one way about z.
float ArmAngle(const Character& c) {
  return glm::degrees(glm::angle(c.arm->GetTransform().LocalRotation()));
}

// Each case plays speed * dt * frames seconds of the 0.6 s clip and compares the whole list of
// events, so a lost, doubled or swapped one fails. Three looping frames of 1 s make 3.0 s, which
// is five loops and ten events. Five frames of 0.15 s at speed 2 make 1.5 s: two full loops give
// four events, and the remaining 0.3 s passes 0.25 but not 0.35, adding a single PauseCut.
TEST(AnimatorEvents, FireOnceEachInOrderAtAnySpeedAndFrameLength) {
  struct Case {
    const char* what;
    float speed;
    float dt;
    int frames;
    bool loop;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> once = {"PauseCut", "DelayedCut"};
  const Case cases[] = {
      {"speed 1 at 60 fps", 1.0f, 1.0f / 60, 60, false, once},
      {"speed 2 at 60 fps", 2.0f, 1.0f / 60, 60, false, once},
      {"speed 0 freezes", 0.0f, 1.0f / 60, 60, false, {}},
      {"one frame past both events", 1.0f, 0.5f, 1, false, once},
      {"frames longer than the clip, held at the end", 1.0f, 1.0f, 3, false, once},
      {"frames longer than the clip, looping: every loop in order",
       1.0f,
       1.0f,
       3,
       true,
       {"PauseCut", "DelayedCut", "PauseCut", "DelayedCut", "PauseCut", "DelayedCut", "PauseCut",
        "DelayedCut", "PauseCut", "DelayedCut"}},
      {"looping at 30 fps for 1.3 s",
       1.0f,
       1.0f / 30,
       39,
       true,
       {"PauseCut", "DelayedCut", "PauseCut", "DelayedCut"}},
      {"looping at speed 2, frames ending between the two events",
       2.0f,
       0.15f,
       5,
       true,
       {"PauseCut", "DelayedCut", "PauseCut", "DelayedCut", "PauseCut"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kestrune::testing::TestWorld world;
    Character ch = MakeCharacter(world, Controller(c.loop));
    ch.animator->speed = c.speed;
    // Starts Cut directly, so its time counts from 0 at the first step and no trigger is involved.
    ASSERT_TRUE(ch.animator->Play("Cut"));
    for (int f = 0; f < c.frames; ++f) AdvanceAnimators(world, c.dt);
    EXPECT_EQ(ch.probe->received, c.expected);
  }
}

// An event must arrive in the step whose span contains its time. At speed 2 a step covers 1/30 s,
// so 0.25 s falls in the eighth step, between 0.233 and 0.267.
TEST(AnimatorEvents, FireOnTheFrameThatCrossesTheirTime) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    kestrune::testing::TestWorld world;
    Character ch = MakeCharacter(world, Controller());
    ch.animator->speed = speed;
    ch.animator->Play("Cut");
    const float dt = 1.0f / 60;
    const float eventTimes[] = {0.25f, 0.35f};
    float played = 0.0f;
    // Carried across frames so that each event is checked once, against the frame in which it
    // arrived.
    size_t seen = 0;
    for (int f = 0; f < 60; ++f) {
      AdvanceAnimators(world, dt);
      played += dt * speed;
      for (; seen < ch.probe->received.size(); ++seen) {
        // Stops before a surplus event could index past the two entries of eventTimes.
        ASSERT_LT(seen, 2u);
        // At speed 1 both events fall on a frame boundary (0.25 s is 15 frames, 0.35 s is 21),
        // where rounding may put them on either side; the tolerance allows for that.
        EXPECT_GE(played, eventTimes[seen] - 1e-4f);
        EXPECT_LT(played - dt * speed, eventTimes[seen] + 1e-4f);
        // Inside the handler the state's time reads as the event's own time.
        EXPECT_NEAR(ch.probe->atNormalizedTime[seen], eventTimes[seen] / 0.6f, 1e-5f);
      }
    }
    // The 60 frames run well past the end of Cut into Idle, whose clip has no events, so the count
    // must stay at two.
    EXPECT_EQ(seen, 2u);
  }
}

// The probe sets the speed to 0 from inside the event handler, so the animator has to notice the
// change in the middle of a step and drop the rest of it.
TEST(AnimatorEvents, FreezingInAnEventHoldsThePoseUntilResumed) {
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  ch.probe->freezeOnPause = true;
  ch.animator->Play("Cut");
  // One long frame crosses both events; the freeze stops playback at the pause event.
  AdvanceAnimators(world, 0.5f);
  EXPECT_EQ(ch.probe->received, std::vector<std::string>{"PauseCut"});
  // The pose belongs to the event's time, 0.25 s or 37.5 degrees, not to the 0.5 s that the frame
  // asked for.
  EXPECT_NEAR(ArmAngle(ch), 90.0f * 0.25f / 0.6f, 1e-3f);
  // Three more seconds at speed 0 must neither move the arm nor reach DelayedCut.
  for (int f = 0; f < 30; ++f) AdvanceAnimators(world, 0.1f);
  EXPECT_EQ(ch.probe->received.size(), 1u);
  EXPECT_NEAR(ArmAngle(ch), 90.0f * 0.25f / 0.6f, 1e-3f);

  ch.probe->freezeOnPause = false;
  ch.animator->SetSpeed(1.0f);
  // Goes from 0.25 s to 0.45 s: past DelayedCut at 0.35, short of the clip's end, and without
  // firing PauseCut a second time.
  AdvanceAnimators(world, 0.2f);
  EXPECT_EQ(ch.probe->received, (std::vector<std::string>{"PauseCut", "DelayedCut"}));
}

TEST(AnimatorEvents, DisabledAnimatorKeepsItsLastPoseAndFiresNothing) {
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  ch.animator->Play("Cut");
  // Stops at 0.2 s, before the first event, with the arm at 30 degrees.
  AdvanceAnimators(world, 0.2f);
  const float angle = ArmAngle(ch);
  ch.animator->SetEnabled(false);
  for (int f = 0; f < 10; ++f) AdvanceAnimators(world, 0.1f);
  EXPECT_FLOAT_EQ(ArmAngle(ch), angle);
  EXPECT_TRUE(ch.probe->received.empty());
  ch.animator->SetEnabled(true);
  // Time spent disabled is not made up: playback resumes at 0.2 s and reaches 0.3 s, crossing
  // PauseCut alone. Had the disabled second counted, DelayedCut would have been due as well.
  AdvanceAnimators(world, 0.1f);
  EXPECT_EQ(ch.probe->received, std::vector<std::string>{"PauseCut"});
}

TEST(AnimatorTransitions, TriggerIsConsumedByTheTransitionThatUsesIt) {
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  // Nothing was played, so the first step shows the controller's default state.
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Idle"));
  ch.animator->SetTrigger("Cut");
  EXPECT_TRUE(ch.animator->GetTrigger("Cut"));
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Cut"));
  EXPECT_FALSE(ch.animator->GetTrigger("Cut"));
  // The transition has no duration, so Cut is entered at once and receives the full 0.1 s of the
  // same step.
  EXPECT_NEAR(ch.animator->NormalizedTime(), 0.1f / 0.6f, 1e-5f);
}

// A trigger that no transition of the current state uses stays pending. Leaving Cut and entering
// it again take two steps, as each step here takes one transition.
TEST(AnimatorTransitions, TriggerWaitsUntilAStateCanUseIt) {
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  ch.animator->Play("Cut");
  AdvanceAnimators(world, 0.1f);
  ch.animator->SetTrigger("Cut");  // Cut has no transition on "Cut": it stays set
  AdvanceAnimators(world, 0.3f);
  EXPECT_TRUE(ch.animator->IsInState("Cut"));
  EXPECT_TRUE(ch.animator->GetTrigger("Cut"));
  AdvanceAnimators(world, 0.3f);   // clip ends (0.7 s of 0.6)
  AdvanceAnimators(world, 0.05f);  // exit time: back to Idle
  EXPECT_TRUE(ch.animator->IsInState("Idle"));
  AdvanceAnimators(world, 0.05f);  // the waiting trigger fires Cut again
  EXPECT_TRUE(ch.animator->IsInState("Cut"));
  EXPECT_FALSE(ch.animator->GetTrigger("Cut"));

  // Resetting the trigger before the next step withdraws it, so Idle has nothing to react to.
  ch.animator->Play("Idle");
  ch.animator->SetTrigger("Cut");
  ch.animator->ResetTrigger("Cut");
  AdvanceAnimators(world, 0.05f);
  EXPECT_TRUE(ch.animator->IsInState("Idle"));
}

// The step that reaches the end still shows Cut on its last key, and the following one leaves it.
// A gameplay check made between the two sees the finished pose.
TEST(AnimatorTransitions, ExitTimeWaitsForTheEndOfTheClip) {
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  ch.animator->Play("Cut");
  for (int f = 0; f < 35; ++f) AdvanceAnimators(world, 1.0f / 60);  // 0.583 s
  EXPECT_TRUE(ch.animator->IsInState("Cut"));
  AdvanceAnimators(world, 1.0f / 60);  // reaches 0.6: normalized 1
  EXPECT_TRUE(ch.animator->IsInState("Cut"));
  EXPECT_NEAR(ArmAngle(ch), 90.0f, 1e-2f);  // held on the last key
  AdvanceAnimators(world, 1.0f / 60);
  EXPECT_TRUE(ch.animator->IsInState("Idle"));
}

// On a looping state an exit time of 1 means "after the first loop"; one below 1 comes round
// every loop, so a condition met late waits for the next pass of that point.
TEST(AnimatorTransitions, ExitTimeOnALoopingState) {
  // No default state is named, so the test enters each looping state through Play. Done has no way
  // out, which keeps a taken exit visible.
  const nlohmann::json j = R"({
    "parameters": [ {"name": "Go", "type": "bool"} ],
    "states": [ {"name": "Once", "clip": "Cut", "loop": true},
                {"name": "Midway", "clip": "Cut", "loop": true}, {"name": "Done", "clip": "Idle"} ],
    "transitions": [ {"from": "Once", "to": "Done", "exitTime": 1.0},
                     {"from": "Midway", "to": "Done", "exitTime": 0.5,
                      "conditions": [ {"parameter": "Go"} ]} ]
  })"_json;
  ControllerResult r = ParseAnimatorController(j, Clips(true), "looping exit");
  ASSERT_TRUE(r) << r.error;
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, r.controller);

  ch.animator->Play("Once");
  AdvanceAnimators(world, 0.5f);
  AdvanceAnimators(world, 0.15f);  // 0.65 s: the loop wrapped, the check comes next step
  EXPECT_TRUE(ch.animator->IsInState("Once"));
  AdvanceAnimators(world, 0.05f);
  EXPECT_TRUE(ch.animator->IsInState("Done"));

  ch.animator->Play("Midway");
  // Go is still false during this step, so the first pass of the midpoint goes unused. A plain
  // check for time past 0.5 would leave as soon as Go is set, at 1.2; the exit must wait for 1.5.
  AdvanceAnimators(world, 0.72f);  // normalized 1.2: past this loop's midpoint
  ch.animator->SetBool("Go", true);
  AdvanceAnimators(world, 0.1f);  // checked at 1.2
  AdvanceAnimators(world, 0.1f);  // checked at 1.37
  EXPECT_TRUE(ch.animator->IsInState("Midway"));
  AdvanceAnimators(world, 0.1f);  // checked at 1.53: the second loop's midpoint
  EXPECT_TRUE(ch.animator->IsInState("Done"));
}

// Unlike a trigger, a bool survives the transition it causes, which is why Run is entered again
// after the detour through Hurt without being set anew.
TEST(AnimatorTransitions, BoolsAndAnyStateTransitions) {
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  ch.animator->SetBool("Run", true);
  EXPECT_TRUE(ch.animator->GetBool("Run"));
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Run"));
  ch.animator->SetTrigger("Hit");
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Hurt"));
  // Brings Hurt to 0.6 s of its 1 s clip, so its unconditional way back is not yet due.
  AdvanceAnimators(world, 0.5f);
  EXPECT_TRUE(ch.animator->IsInState("Hurt"));  // "any state" does not restart itself
  // Takes Hurt past its end. The next two steps then make one transition each: Hurt to Idle, then
  // Idle to Run.
  AdvanceAnimators(world, 0.6f);
  AdvanceAnimators(world, 0.1f);  // Hurt ends, back to Idle, and Run is still true
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Run"));
  ch.animator->SetBool("Run", false);
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Idle"));
}

// Halfway through a 0.2 s fade the weight is 0.5, so 0 and 90 degrees blend to 45. With no default
// state named, the character starts in Rest, the first in the list.
TEST(AnimatorTransitions, CrossfadeBlendsThePoses) {
  nlohmann::json j = R"({
    "parameters": [ {"name": "Go", "type": "trigger"} ],
    "states": [ {"name": "Rest", "clip": "Idle"}, {"name": "Swing", "clip": "Cut"} ],
    "transitions": [ {"from": "Rest", "to": "Swing", "duration": 0.2,
                      "conditions": [ {"parameter": "Go"} ]} ]
  })"_json;
  // Swing held at its 90 degree key so the blend weight reads directly as an angle.
  auto clips = Clips(false);
  clips[1]->tracks[0].rotation.values[0] = clips[1]->tracks[0].rotation.values[1];
  ControllerResult r = ParseAnimatorController(j, clips, "crossfade");
  ASSERT_TRUE(r) << r.error;
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, r.controller);
  ch.animator->SetTrigger("Go");
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->InTransition());
  EXPECT_NEAR(ArmAngle(ch), 45.0f, 1e-2f);
  AdvanceAnimators(world, 0.1f);
  EXPECT_FALSE(ch.animator->InTransition());
  EXPECT_TRUE(ch.animator->IsInState("Swing"));
  EXPECT_NEAR(ArmAngle(ch), 90.0f, 1e-2f);
}

// The texts are all valid JSON, so each refusal comes from the controller's own checks. The clips
// on offer are Idle and Cut, so "Nope" is unknown, and an event at 9 s lies outside the 0.6 s Cut.
// Values such as 1e39 fit a double but exceed a float's limit of about 3.4e38.
TEST(AnimatorController, BadFilesAreRefusedWithThePlace) {
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  struct Case {
    const char* json;
    const char* place;
  };
  const Case cases[] = {
      {R"({"states": []})", "states"},
      {R"({"states": [{"name": "A", "clip": "Nope"}]})", "states[0].clip"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
       "transitions[0].to"},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]})",
       "transitions[0].conditions[0].parameter"},
      {R"({"states": [{"name": "A", "clip": "Cut", "events": [{"time": 9, "method": "M"}]}]})",
       "states[0].events[0].time"},
      {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})",
       "parameters[0].type"},
      // Wrong types and numbers past a float once aborted the game instead.
      {R"({"states": [{"name": "A"}], "transitions": [{"from": 0, "to": "A"}]})",
       "transitions[0].from"},
      {R"({"parameters": [{"name": "p", "type": 5}], "states": [{"name": "A"}]})",
       "parameters[0].type"},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "canTransitionToSelf": 1}]})",
       "transitions[0].canTransitionToSelf"},
      {R"({"states": [{"name": "A", "speed": 1e39}]})", "states[0].speed"},
      {R"({"parameters": [{"name": "p", "type": "float", "default": -1e300}], "states": [{"name": "A"}]})",
       "parameters[0].default"},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1e39}]})",
       "transitions[0].exitTime"},
  };
  for (const Case& c : cases) {
    ControllerResult r =
        ParseAnimatorController(nlohmann::json::parse(c.json), Clips(false), "f.json");
    EXPECT_FALSE(r) << c.json;
    // Looks for the source name and the path to the offending field, leaving the rest of the
    // wording free.
    EXPECT_NE(r.error.find(std::string("f.json at ") + c.place), std::string::npos) << r.error;
  }
  const kestrune::testing::TestContext context;  // the controller cache is a context's
  EXPECT_FALSE(LoadAnimatorController("no/such/controller.json"));
}

TEST(AnimatorController, BadFilesNameTheFileThePlaceAndTheExpectation) {
  const kestrune::testing::TempFolder dir("kestrune-controller");
  ASSERT_TRUE(dir.Ok());
  const struct {
    const char* text;
    const char* message;  // a part of it
  } cases[] = {
      {"{\"states\": [{\"name\": \"A\",\n \"speed\": 1e999}]}",
       "at line 2, column 11: expected a number within the range of a double, not 1e999"},
      {R"({"model": "/dev/zero", "states": [{"name": "A"}]})",
       "at model: expected a model path relative to the controller file"},
      {R"({"model": ".", "states": [{"name": "A"}]})", "at model: expected an existing model file"},
      {R"({"model": 3, "states": [{"name": "A"}]})", "at model: expected a model path"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.File("c.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Each case overwrites the same file.
    std::ofstream(file) << c.text;
    ControllerResult r = ReadAnimatorController(file);
    EXPECT_FALSE(r) << c.text;
    EXPECT_NE(r.error.find(file + " " + c.message), std::string::npos) << r.error;
  }
}

TEST(Animator, UnknownParametersAndStatesDoNothing) {
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  kestrune::testing::TestWorld world;
  Character ch = MakeCharacter(world, Controller());
  ch.animator->SetBool("Nope", true);
  // Had this set the bool, Idle would move to Run on the next step and the last check would fail.
  ch.animator->SetTrigger("Run");  // a bool, not a trigger
  EXPECT_FALSE(ch.animator->GetBool("Nope"));
  EXPECT_FALSE(ch.animator->Play("Nope"));
  AdvanceAnimators(world, 0.1f);
  EXPECT_TRUE(ch.animator->IsInState("Idle"));
}

}  // namespace
}  // namespace engine::anim
