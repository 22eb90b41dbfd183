// Hook order of components: Awake and OnEnable at activation, Start before the first update,
// creation in the middle of a frame, later activation, disabling and destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/core/probe.h"
#include "tests/support/test_world.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Drives a small world frame by frame and compares the journal of its probes with the expected
// hook order. AddProbe sets the label before the component is made, so even Awake is journalled
// under it, and callbacks hung on a probe change the world from inside a hook. RunWorldFrame runs
// starts, one fixed step, updates, late updates and the end of the frame, in that order. Take
// empties the journal, so every comparison covers just the steps since the previous one; a bare
// Take throws away the lines of the setup.
class Lifecycle : public ::testing::Test {
 protected:
  Lifecycle() {
    RegisterProbeTypes();
    TheJournal().Clear();
  }
  Lines Take() { return TheJournal().Take(); }
  /// Only the lines of one hook, in order.
  static Lines Only(const Lines& lines, const std::string& hook) {
    Lines out;
    // The character before the hook must be the colon: "a:LateUpdate" also ends in "Update", but
    // an "e" stands before it, so it is left out. The length test comes first and keeps that index
    // from going below zero.
    for (const std::string& l : lines)
      if (l.size() > hook.size() && l.compare(l.size() - hook.size(), hook.size(), hook) == 0 &&
          l[l.size() - hook.size() - 1] == ':')
        out.push_back(l);
    return out;
  }

  kestrune::testing::TestWorld world;
};

TEST_F(Lifecycle, AwakeAndOnEnableRunAtOnceAndStartComesBeforeTheFirstUpdate) {
  AddProbe(world.CreateObject("A"), "a");
  EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// The order follows the creation of the components, not of their objects or the hierarchy: b comes
// first although its object was made second, and the child's c runs before its parent's a.
TEST_F(Lifecycle, HooksOfOnePhaseRunInCreationOrder) {
  Object& first = world.CreateObject("First");
  Object& second = world.CreateObject("Second");
  AddProbe(second, "b");
  AddProbe(world.CreateObject("Child", &first.GetTransform()), "c");
  AddProbe(first, "a");
  Take();
  RunWorldFrame(world);
  Lines lines = Take();
  EXPECT_EQ(Only(lines, "Start"), (Lines{"b:Start", "c:Start", "a:Start"}));
  EXPECT_EQ(Only(lines, "Update"), (Lines{"b:Update", "c:Update", "a:Update"}));
  EXPECT_EQ(Only(lines, "LateUpdate"), (Lines{"b:LateUpdate", "c:LateUpdate", "a:LateUpdate"}));
}

TEST_F(Lifecycle, AComponentMadeDuringUpdateWakesAtOnceAndStartsInTheNextFrame) {
  Probe* a = AddProbe(world.CreateObject("A"), "a");
  a->onUpdate = [this](Probe& self) {
    AddProbe(world.CreateObject("Late"), "late");
    self.onUpdate = nullptr;
  };
  Take();
  RunWorldFrame(world);
  // The new component wakes inside a's Update but gets no LateUpdate in this frame, since it has
  // not started yet.
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:FixedUpdate", "a:Update", "late:Awake", "late:OnEnable",
                           "a:LateUpdate"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"late:Start", "a:FixedUpdate", "late:FixedUpdate", "a:Update",
                           "late:Update", "a:LateUpdate", "late:LateUpdate"}));
}

TEST_F(Lifecycle, AComponentMadeDuringStartStartsInTheNextFrame) {
  Probe* a = AddProbe(world.CreateObject("A"), "a");
  // Added while the starts are running; the pass under way does not pick it up, so its Start waits
  // for the next frame.
  a->onStart = [this](Probe&) { AddProbe(world.CreateObject("S"), "s"); };
  Take();
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"a:Start", "s:Awake", "s:OnEnable", "a:FixedUpdate", "a:Update",
                           "a:LateUpdate"}));
  RunWorldFrame(world);
  EXPECT_EQ(Only(Take(), "Start"), (Lines{"s:Start"}));
}

TEST_F(Lifecycle, AnInactiveObjectWakesWhenFirstActivatedAndStartsOnlyOnce) {
  Object& o = world.CreateObject("Sleeper");
  // Deactivated before the probe is added, so adding it runs no hook at all.
  o.SetActive(false);
  AddProbe(o, "z");
  RunWorldFrame(world);
  EXPECT_EQ(Take(), Lines{});

  o.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"z:Awake", "z:OnEnable"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"z:Start", "z:FixedUpdate", "z:Update", "z:LateUpdate"}));

  o.SetActive(false);
  EXPECT_EQ(Take(), (Lines{"z:OnDisable"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), Lines{});
  o.SetActive(true);
  RunWorldFrame(world);
  // A second activation brings only OnEnable; Awake and Start have had their one run.
  EXPECT_EQ(Take(), (Lines{"z:OnEnable", "z:FixedUpdate", "z:Update", "z:LateUpdate"}));
}

TEST_F(Lifecycle, ActivatingAParentWakesItsChildrenAfterTheWholeTreeIsActive) {
  Object& parent = world.CreateObject("Parent");
  parent.SetActive(false);
  Object& c1 = world.CreateObject("C1", &parent.GetTransform());
  Object& c2 = world.CreateObject("C2", &parent.GetTransform());
  bool sawSibling = false;
  // Runs inside c1's Awake, before c2 has woken, so it shows what the first child to wake can
  // already find.
  AddProbe(c1, "c1")->onAwake = [&](Probe&) {
    sawSibling = world.FindObject("Parent/C2") != nullptr;
  };
  AddProbe(c2, "c2");
  EXPECT_FALSE(c1.ActiveInHierarchy());
  // ActiveSelf is the object's own flag and stays true under an inactive parent; ActiveInHierarchy
  // takes the parents into account.
  EXPECT_TRUE(c1.ActiveSelf());

  parent.SetActive(true);
  EXPECT_TRUE(sawSibling);
  EXPECT_EQ(Take(), (Lines{"c1:Awake", "c1:OnEnable", "c2:Awake", "c2:OnEnable"}));

  // Moving a child under an inactive object deactivates it.
  Object& shelf = world.CreateObject("Shelf");
  shelf.SetActive(false);
  c2.GetTransform().SetParent(&shelf.GetTransform());
  EXPECT_FALSE(c2.ActiveInHierarchy());
  EXPECT_EQ(Take(), (Lines{"c2:OnDisable"}));
}

TEST_F(Lifecycle, ADisabledComponentWaitsForItsStartUntilEnabledAndSkipsUpdates) {
  Probe* a = AddProbe(world.CreateObject("A"), "a");
  a->SetEnabled(false);
  // The probe was added enabled, so it had already woken when it was switched off. Its Start stays
  // owed through the two frames that follow.
  EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  RunWorldFrame(world);
  RunWorldFrame(world);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_FALSE(a->IsActiveAndEnabled());

  a->SetEnabled(true);
  EXPECT_EQ(Take(), (Lines{"a:OnEnable"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, AComponentDisabledBeforeActivationAwakesWithoutOnEnable) {
  Object& o = world.CreateObject("O");
  o.SetActive(false);
  Probe* p = AddProbe(o, "p");
  p->SetEnabled(false);
  o.SetActive(true);
  // OnEnable needs both an active object and an enabled component, while Awake needs only the
  // active object.
  EXPECT_EQ(Take(), (Lines{"p:Awake"}));
  RunWorldFrame(world);
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Lifecycle, AnAwakeThatDeactivatesItsObjectStillStartsOnceTheObjectIsBack) {
  Object& o = world.CreateObject("Shy");
  o.SetActive(false);
  // The object goes inactive between Awake and OnEnable, so OnEnable is held back. The callback
  // stays set but does no harm later, because Awake does not run again on the second activation.
  AddProbe(o, "shy")->onAwake = [](Probe& self) { self.GetObject().SetActive(false); };
  o.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"shy:Awake"}));
  EXPECT_FALSE(o.ActiveSelf());
  RunWorldFrame(world);
  EXPECT_EQ(Take(), Lines{});

  o.SetActive(true);
  RunWorldFrame(world);
  EXPECT_EQ(Take(), (Lines{"shy:OnEnable", "shy:Start", "shy:FixedUpdate", "shy:Update",
                           "shy:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  Object& o = world.CreateObject("Doomed");
  Probe* p = AddProbe(o, "d");
  Ref<Object> ref = &o;
  p->onUpdate = [this](Probe& self) { world.Destroy(&self.GetObject()); };
  Take();
  RunWorldFrame(world);
  // No LateUpdate after the Destroy call; the hooks of destruction close the frame.
  EXPECT_EQ(Take(), (Lines{"d:Start", "d:FixedUpdate", "d:Update", "d:OnDisable", "d:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheRestOfItsObjectRunning) {
  Object& o = world.CreateObject("O");
  Probe* a = AddProbe(o, "a");
  AddProbe(o, "b");
  RunWorldFrame(world);
  Take();
  world.Destroy(a);
  // A destroyed component is no longer listed right after the call, although its OnDisable and
  // OnDestroy run only at the end of the frame.
  EXPECT_EQ(o.GetComponents<Probe>().size(), 1u);
  RunWorldFrame(world);
  EXPECT_EQ(Take(),
            (Lines{"b:FixedUpdate", "b:Update", "b:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
  ASSERT_EQ(o.Components().size(), 1u);
  EXPECT_EQ(static_cast<Probe*>(o.Components()[0].get())->label, "b");
}

TEST_F(Lifecycle, DestructionHooksMayDestroyMoreInTheSameFrame) {
  Object& a = world.CreateObject("A");
  Object& b = world.CreateObject("B");
  Ref<Object> refB = &b;
  // Runs while the end of the frame is already destroying A; B must be taken in by that same pass
  // rather than left for the next.
  AddProbe(a, "a")->onDestroy = [this, &b](Probe&) { world.Destroy(&b); };
  AddProbe(b, "b");
  Take();
  world.Destroy(&a);
  // Called directly, without the update phases, so the journal holds nothing but the hooks of
  // destruction.
  world.EndOfFrame();
  EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
  EXPECT_FALSE(refB);
}

TEST_F(Lifecycle, AnObjectDeactivatedDuringUpdateMissesTheRestOfThatFrame) {
  Object& victim = world.CreateObject("Victim");
  AddProbe(world.CreateObject("Switch"), "switch")->onUpdate = [&victim](Probe&) {
    victim.SetActive(false);
  };
  // Added after the switch, so the switch's Update runs first and can turn the victim off before
  // its turn. In the opposite order the victim would still get its Update.
  AddProbe(victim, "v");
  RunWorldFrame(world);
  Lines lines = Take();
  EXPECT_EQ(Only(lines, "Update"), (Lines{"switch:Update"}));
  EXPECT_EQ(Only(lines, "OnDisable"), (Lines{"v:OnDisable"}));
}

TEST_F(Lifecycle, PauseGoesToRunningComponentsAndQuitToEveryAwokenOne) {
  AddProbe(world.CreateObject("Running"), "run");
  Probe* off = AddProbe(world.CreateObject("Off"), "off");
  // Switched off after it had woken: it misses Pause and Resume but still gets Quit. The probe on
  // the inactive object below never woke and gets none of them.
  off->SetEnabled(false);
  Object& never = world.CreateObject("Never");
  never.SetActive(false);
  AddProbe(never, "never");
  RunWorldFrame(world);
  Take();
  world.DispatchApplicationPause(true);
  world.DispatchApplicationPause(false);
  world.DispatchApplicationQuit();
  EXPECT_EQ(Take(), (Lines{"run:Pause", "run:Resume", "run:Quit", "off:Quit"}));
}

// Records the world position it had when it woke.
class AwakePose : public Component {
 public:
  void Awake() override {
    // Read inside Awake, so a copy that was placed only after waking would record the wrong
    // numbers. The coordinates are cut to whole numbers to keep the journal line simple.
    glm::vec3 p = GetTransform().Position();
    TheJournal().Add("pose " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)) + " " +
                     std::to_string(int(p.z)));
  }
};

TEST_F(Lifecycle, InstantiateWakesTheActiveCopyAtOnceInItsFinalPlace) {
  // Instantiate leaves out unregistered components, so without this the copy would write no pose
  // line.
  TypeBuilder<AwakePose>("AwakePose").Register();
  Object& proto = world.CreatePrototype("Template");
  proto.AddComponent<AwakePose>();
  AddProbe(proto, "copy");
  EXPECT_EQ(Take(), Lines{});  // templates never run hooks

  Object& parent = world.CreateObject("Parent");
  parent.GetTransform().SetPosition({100, 0, 0});
  // The position is in world space even with a parent: the copy wakes at (1, 2, 3), not at (101,
  // 2, 3) as a local offset from the parent would give.
  Object& copy = world.Instantiate(proto, {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent.GetTransform());
  EXPECT_EQ(Take(), (Lines{"pose 1 2 3", "copy:Awake", "copy:OnEnable"}));
  EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
  RunWorldFrame(world);
  EXPECT_EQ(Only(Take(), "Start"), (Lines{"copy:Start"}));
}

TEST_F(Lifecycle, APrototypeAddedComponentIsTrackedByNoPhase) {
  Object& proto = world.CreatePrototype("Template");
  AddProbe(proto, "t");
  RunWorldFrame(world);
  world.DispatchApplicationQuit();
  EXPECT_EQ(Take(), Lines{});
  // Templates count neither as components nor as objects of the world, so both totals stay zero
  // although one of each was made.
  EXPECT_EQ(world.ComponentCount(), 0u);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

}  // namespace
}  // namespace engine::testing
