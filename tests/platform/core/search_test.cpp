// Searches (type, name, tag, hierarchy) and weak handles, above all around destruction: a
// destroyed object is found by no search from the Destroy call on, and every handle to it
// tests null once the frame ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/core/probe.h"
#include "tests/support/test_world.h"

namespace engine::testing {
namespace {

// Keeps the order of the search result, so a comparison with a Strings list checks order as well
// as content. It is a template because the type searches return vectors of the searched type,
// Probe or LoudProbe.
template <class T>
std::vector<std::string> Labels(const std::vector<T*>& probes) {
  std::vector<std::string> out;
  for (T* p : probes) out.push_back(p->label);
  return out;
}
std::vector<std::string> Names(const std::vector<Object*>& objects) {
  std::vector<std::string> out;
  for (Object* o : objects) out.push_back(o->name);
  return out;
}

// Root (probe "root")
//   Child (LoudProbe "child", tag Enemy)
//     Leaf (probe "leaf")
// Other (probe "other", tag Enemy)
// Sleeper (inactive, probe "sleeper")
// Template (prototype, probe "template")
class Searches : public ::testing::Test {
 protected:
  // The initialisers run in the order the members are declared. That order matters: Child needs
  // the transform of root and Leaf needs the transform of child, so each parent must be bound
  // before the object below it.
  Searches()
      : root(world.CreateObject("Root")),
        child(world.CreateObject("Child", &root.GetTransform())),
        leaf(world.CreateObject("Leaf", &child.GetTransform())),
        other(world.CreateObject("Other")),
        sleeper(world.CreateObject("Sleeper")),
        proto(world.CreatePrototype("Template")) {
    RegisterProbeTypes();
    AddProbe(root, "root");
    AddProbe<LoudProbe>(child, "child");
    AddProbe(leaf, "leaf");
    AddProbe(other, "other");
    // Deactivated before its probe is added, so the probe joins an object that is already
    // inactive. Only the sleeper test step that wakes it later should bring this probe into the
    // type searches.
    sleeper.SetActive(false);
    AddProbe(sleeper, "sleeper");
    AddProbe(proto, "template");
    child.tag = "Enemy";
    other.tag = "Enemy";
    // Sleeper and Template carry the tag as well. A tag search that returns just Child and Other
    // therefore shows that the two were filtered out, not that they failed to match.
    sleeper.tag = "Enemy";
    proto.tag = "Enemy";
  }

 public:  // the search table below reaches in
  // Declared before the references because they refer to objects made by this world; they are
  // usable only while it lives. The members are public because the lambdas in the search table
  // take a plain Searches&, and a derived class may reach protected members only through its own
  // type.
  kestrune::testing::TestWorld world;
  Object& root;
  Object& child;
  Object& leaf;
  Object& other;
  Object& sleeper;
  Object& proto;
};

using Strings = std::vector<std::string>;

TEST_F(Searches, TypeSearchesSeeActiveObjectsOnlyAndExactSearchesSkipDerivedTypes) {
  EXPECT_EQ(world.FindFirstExact<Probe>()->label, "root");
  EXPECT_EQ(world.FindFirstExact<LoudProbe>()->label, "child");
  // LoudProbe derives from Probe, so "child" belongs in the list for Probe, while the exact search
  // on the first line of this test passes it by. The probes of Sleeper and Template are missing
  // because one is inactive and the other a prototype.
  EXPECT_EQ(Labels(world.FindAll<Probe>()), (Strings{"root", "child", "leaf", "other"}));
  EXPECT_EQ(Labels(world.FindAll<LoudProbe>()), (Strings{"child"}));
  EXPECT_EQ(world.FindFirst<Probe>()->label, "root");

  // The first exact match skips the derived one even when it comes first.
  root.GetComponent<Probe>()->SetEnabled(false);  // disabled still counts: the object is active
  EXPECT_EQ(world.FindFirstExact<Probe>()->label, "root");
  // Takes Child and Leaf out of the searches too, since they sit below Root. Of the four probes
  // listed above, only "other" is left.
  root.SetActive(false);
  EXPECT_EQ(world.FindFirstExact<Probe>()->label, "other");
  EXPECT_EQ(world.FindFirst<Probe>()->label, "other");
  // Child was not deactivated itself; its probe is hidden because an ancestor is inactive.
  EXPECT_EQ(world.FindFirstExact<LoudProbe>(), nullptr);
}

TEST_F(Searches, NameAndTagSearchesSkipInactiveObjectsAndTemplates) {
  EXPECT_EQ(world.FindObject("Leaf"), &leaf);
  EXPECT_EQ(world.FindObject("Root/Child/Leaf"), &leaf);
  // Each part of a path names one level. Leaf is a grandchild of Root, so leaving out Child finds
  // nothing.
  EXPECT_EQ(world.FindObject("Root/Leaf"), nullptr);
  EXPECT_EQ(world.FindObject("Child/Leaf"), nullptr);  // a path starts at a root
  EXPECT_EQ(world.FindObject("Sleeper"), nullptr);
  EXPECT_EQ(world.FindObject("Template"), nullptr);
  EXPECT_EQ(world.FindObject("Nobody"), nullptr);
  EXPECT_EQ(Names(world.FindObjectsWithTag("Enemy")), (Strings{"Child", "Other"}));
  EXPECT_TRUE(world.FindObjectsWithTag("Boss").empty());
}

TEST_F(Searches, HierarchySearchesGoInChildOrderAndCanIncludeInactiveObjects) {
  // Added to Root after Child, so the expected order shows a depth-first walk: Child's whole
  // subtree, "child" then "leaf", comes before the sibling "second".
  Object& second = world.CreateObject("Second", &root.GetTransform());
  AddProbe(second, "second");
  EXPECT_EQ(Labels(root.GetComponentsInChildren<Probe>()),
            (Strings{"root", "child", "leaf", "second"}));
  EXPECT_EQ(root.GetComponentInChildren<LoudProbe>()->label, "child");
  // The search upwards starts at the object itself. For LoudProbe it must climb from Leaf to
  // Child, but for plain Probe it stops at once with Leaf's own component, as the next line
  // checks.
  EXPECT_EQ(leaf.GetComponentInParent<LoudProbe>()->label, "child");
  EXPECT_EQ(leaf.GetComponentInParent<Probe>()->label, "leaf");
  EXPECT_EQ(child.GetComponentInParent<Unregistered>(), nullptr);

  // Leaf goes out of the default search together with Child, although its own active flag was not
  // touched. Passing true brings both back, in the same places as before.
  child.SetActive(false);
  EXPECT_EQ(Labels(root.GetComponentsInChildren<Probe>()), (Strings{"root", "second"}));
  EXPECT_EQ(Labels(root.GetComponentsInChildren<Probe>(true)),
            (Strings{"root", "child", "leaf", "second"}));
  EXPECT_EQ(root.GetComponentInChildren<LoudProbe>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<LoudProbe>(true)->label, "child");

  // A template's own tree is searchable by the code that fills it in.
  EXPECT_EQ(proto.GetComponentInChildren<Probe>()->label, "template");
}

// Every search, as the list of things it returned.
struct Search {
  const char* name;
  bool fromWorld;  // runs without touching the destroyed objects themselves
  // Objects and components are both returned as const void*, so one list type serves every kind of
  // search. The pointers are only compared and not followed, which lets the lists name things that
  // no longer exist.
  std::function<std::vector<const void*>(Searches&)> run;
};

template <class T>
std::vector<const void*> All(const std::vector<T*>& v) {
  return {v.begin(), v.end()};
}
// A null result becomes an empty list, so a search that found nothing adds no entry to compare,
// just like an empty vector from a multi-result search.
std::vector<const void*> One(const void* p) {
  return p ? std::vector<const void*>{p} : std::vector<const void*>{};
}

class DestroyedAreNeverFound : public Searches {
 protected:
  // The rows marked true start from the world or from root, which survive the tests below. The
  // last three call methods on child or leaf, so they may run only while those objects exist. Both
  // searches from root include inactive objects, so that a destroyed target cannot be missing
  // merely because it counts as inactive.
  std::vector<Search> AllSearches() {
    return {
        {"FindFirstExact", true,
         [](Searches& s) { return One(s.world.FindFirstExact<LoudProbe>()); }},
        {"FindFirst", true, [](Searches& s) { return One(s.world.FindFirst<LoudProbe>()); }},
        {"FindAll", true, [](Searches& s) { return All(s.world.FindAll<Probe>()); }},
        {"FindObject by name", true, [](Searches& s) { return One(s.world.FindObject("Child")); }},
        {"FindObject leaf", true, [](Searches& s) { return One(s.world.FindObject("Leaf")); }},
        {"FindObject by path", true,
         [](Searches& s) { return One(s.world.FindObject("Root/Child/Leaf")); }},
        {"FindObjectsWithTag", true,
         [](Searches& s) { return All(s.world.FindObjectsWithTag("Enemy")); }},
        {"GetComponentInChildren", true,
         [](Searches& s) { return One(s.root.GetComponentInChildren<LoudProbe>(true)); }},
        {"GetComponentsInChildren", true,
         [](Searches& s) { return All(s.root.GetComponentsInChildren<Probe>(true)); }},
        {"GetComponent", false, [](Searches& s) { return One(s.child.GetComponent<Probe>()); }},
        {"GetComponents", false, [](Searches& s) { return All(s.child.GetComponents<Probe>()); }},
        {"GetComponentInParent", false,
         [](Searches& s) { return One(s.leaf.GetComponentInParent<LoudProbe>()); }},
    };
  }
  // Fails for every returned pointer that is in the destroyed list. An empty result passes, so
  // this does not show that survivors are still found; the tests check that separately. Pass
  // worldOnly as true once child or leaf is gone, or the rows marked false would call methods on a
  // dead object.
  void ExpectNoneFound(const std::vector<const void*>& destroyed, bool worldOnly,
                       const char* when) {
    for (const Search& search : AllSearches()) {
      if (worldOnly && !search.fromWorld) continue;
      for (const void* found : search.run(*this))
        EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), found), 0)
            << search.name << " found a destroyed target " << when;
    }
  }
};

TEST_F(DestroyedAreNeverFound, AnObjectAndItsChildrenFromTheDestroyCallOn) {
  // The raw pointers are collected before the Destroy call, because GetComponent is itself one of
  // the searches that must stop finding them.
  Probe* childProbe = child.GetComponent<Probe>();
  Probe* leafProbe = leaf.GetComponent<Probe>();
  std::vector<const void*> destroyed = {&child, &leaf, childProbe, leafProbe};
  Ref<Object> refChild = &child, refLeaf = &leaf;
  Ref<Probe> refProbe = childProbe;
  Ref<LoudProbe> refLoud = child.GetComponent<LoudProbe>();
  Ref<Component> refComponent = leafProbe;
  // Made from another handle and not from a raw pointer, to show that a handle converted to a base
  // type follows the same target and goes null with it.
  Ref<Probe> widened = refLoud;

  world.Destroy(&child);
  ExpectNoneFound(destroyed, false, "before the end of the frame");
  // Until the frame ends the objects exist, so handles still reach them.
  EXPECT_TRUE(refChild && refLeaf && refProbe && refLoud && refComponent && widened);
  // Only child was passed to Destroy; the mark must reach its descendants and their components
  // too.
  EXPECT_TRUE(child.IsDestroying() && leaf.IsDestroying() && childProbe->IsDestroying());

  world.EndOfFrame();
  // From here on child, leaf and their probes must not be touched through the references or raw
  // pointers, hence the searches that start from the world or root only.
  ExpectNoneFound(destroyed, true, "after the end of the frame");
  for (bool alive : {bool(refChild), bool(refLeaf), bool(refProbe), bool(refLoud),
                     bool(refComponent), bool(widened)})
    EXPECT_FALSE(alive);
  EXPECT_TRUE(refChild == nullptr);
  EXPECT_EQ(refProbe.Get(), nullptr);
  EXPECT_EQ(root.GetTransform().ChildCount(), 0u);
  EXPECT_EQ(Labels(world.FindAll<Probe>()), (Strings{"root", "other"}));
}

TEST_F(DestroyedAreNeverFound, AComponentFromTheDestroyCallOn) {
  Probe* childProbe = child.GetComponent<Probe>();
  Ref<Probe> ref = childProbe;
  world.Destroy(childProbe);
  ExpectNoneFound({childProbe}, false, "before the end of the frame");
  world.EndOfFrame();
  // All searches run even after the frame ended, unlike in the test above, because only the
  // component went and child and leaf still exist.
  ExpectNoneFound({childProbe}, false, "after the end of the frame");
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.FindObject("Root/Child"), &child);  // the object itself stays
}

// Type searches are served from lists the world keeps per searched type. Once a type has been
// searched, its list must follow every change: new objects and copies, templates (never
// listed), destruction of objects and of single components, deactivation, an unload.
TEST_F(Searches, TypeSearchesStayRightAfterTheWorldChangesUnderThem) {
  // What a walk over every object finds: the reference the kept lists must match.
  auto walk = [this](bool loudOnly) {
    // Asks each component for its type with dynamic_cast, so the answer does not depend on the
    // lists kept per type. Objects and components marked for destruction are left out at once, as
    // the searches must do before the frame ends.
    Strings out;
    for (Object* o : world.AllObjects()) {
      if (!o->ActiveInHierarchy() || o->IsDestroying()) continue;
      for (const auto& c : o->Components())
        if (auto* p = dynamic_cast<Probe*>(c.get()))
          if (!p->IsDestroying() && (!loudOnly || dynamic_cast<LoudProbe*>(p)))
            out.push_back(p->label);
    }
    return out;
  };
  // Compares sorted copies, since the walk and the kept list may order their entries differently;
  // a label listed twice still shows up as a difference. The unsorted list is kept as well,
  // because FindFirst must agree with its front element, or return null when it is empty.
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    Strings all = Labels(world.FindAll<Probe>());
    Strings sortedAll = all, expected = walk(false);
    std::sort(sortedAll.begin(), sortedAll.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedAll, expected);
    Strings loud = Labels(world.FindAll<LoudProbe>()), expectedLoud = walk(true);
    std::sort(loud.begin(), loud.end());
    std::sort(expectedLoud.begin(), expectedLoud.end());
    EXPECT_EQ(loud, expectedLoud);
    Probe* first = world.FindFirst<Probe>();
    EXPECT_EQ(first ? first->label : "", all.empty() ? "" : all.front());
  };
  // Searching before anything changes makes the world start its lists for both types, so every
  // later step tests how they are updated.
  check("first search");
  Object& late = world.CreateObject("Late");
  AddProbe<LoudProbe>(late, "late");
  Object& copy = world.Instantiate(child);
  copy.GetComponent<Probe>()->label = "copy";
  world.Instantiate(proto).GetComponent<Probe>()->label = "from template";
  check("made after the first search");
  EXPECT_EQ(Labels(world.FindAll<LoudProbe>()), (Strings{"child", "late", "copy"}))
      << "creation order";
  world.Destroy(&child);
  // Destroys just the component: the object Late stays, so the list must drop a probe whose owner
  // is still alive.
  world.Destroy(late.GetComponent<Probe>());
  check("destroyed, before the frame ends");
  world.EndOfFrame();
  check("destroyed, after the frame ended");
  // Forty objects are made and destroyed within one frame with no search in between, so the lists
  // meet all these additions and removals before they are next read.
  for (int i = 0; i < 40; ++i) AddProbe(world.CreateObject("Many"), "many");
  for (Object* o : world.AllObjects())
    if (o->name == "Many") world.Destroy(o);
  sleeper.SetActive(true);
  world.EndOfFrame();
  check("many come and go, the sleeper wakes");
  world.UnloadSceneObjects();
  check("unloaded");
  // The check above compares two results that could both hold leftovers; this pins the result to
  // empty. The object made next shows that an emptied list still takes new entries.
  EXPECT_TRUE(world.FindAll<Probe>().empty());
  AddProbe(world.CreateObject("Next"), "next scene");
  EXPECT_EQ(Labels(world.FindAll<Probe>()), (Strings{"next scene"}));
}

TEST(Handles, AReusedSlotDoesNotReviveAnOldHandle) {
  kestrune::testing::TestWorld world;
  std::vector<Ref<Object>> old;
  for (int i = 0; i < 8; ++i) old.push_back(&world.CreateObject("Old" + std::to_string(i)));
  for (auto& r : old) world.Destroy(r.Get());
  world.EndOfFrame();
  // The new objects take the freed handle slots (and may even take the freed memory).
  std::vector<Ref<Object>> fresh;
  for (int i = 0; i < 8; ++i) fresh.push_back(&world.CreateObject("New" + std::to_string(i)));
  for (auto& r : old) EXPECT_FALSE(r);
  for (auto& r : fresh) EXPECT_TRUE(r);
  // Compares handles made at the same position in the two rounds. The old one must stay different
  // from the new one even if slot or address is the same.
  for (size_t i = 0; i < old.size(); ++i) EXPECT_FALSE(old[i] == fresh[i]);
}

TEST(Handles, NullAndCopiedHandlesBehaveAsValues) {
  kestrune::testing::TestWorld world;
  Ref<Object> none;
  EXPECT_FALSE(none);
  EXPECT_TRUE(none == nullptr);
  Object& o = world.CreateObject("O");
  Ref<Object> a = &o;
  Ref<Object> b = a;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == &o);
  // Clears this handle alone; the copy it was made from still reaches the object.
  b.Reset();
  EXPECT_FALSE(b);
  EXPECT_TRUE(a);
  world.Destroy(&o);
  world.Destroy(&o);  // twice is harmless
  world.Destroy(static_cast<Object*>(nullptr));
  world.EndOfFrame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(a == b);  // both null now
}

TEST(Handles, TemplatesStayWhenDestroyedAndGoWithTheWorld) {
  // Declared outside the block so that it outlives the world, which shows that a handle can be
  // tested after its world is gone.
  Ref<Object> ref;
  {
    kestrune::testing::TestWorld world;
    Object& proto = world.CreatePrototype("Template");
    ref = &proto;
    world.Destroy(&proto);  // refused with a warning: templates outlive their copies
    world.EndOfFrame();
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

TEST(Handles, AnUnloadedSceneLeavesSurvivorsAndNullHandles) {
  RegisterProbeTypes();
  kestrune::testing::TestWorld world;
  Object& scene = world.CreateObject("SceneObject");
  Object& keeper = world.CreateObject("Keeper");
  Object& keeperChild = world.CreateObject("KeeperChild", &keeper.GetTransform());
  Object& adopted = world.CreateObject("Adopted", &scene.GetTransform());
  world.DontDestroyOnLoad(keeper);
  world.DontDestroyOnLoad(adopted);  // made a root first, so it leaves its scene parent
  // Created after the DontDestroyOnLoad call, so it is persistent only through its parent.
  // KeeperChild covers the other case, a child that was already there.
  Object& later = world.CreateObject("Later", &keeper.GetTransform());
  Ref<Object> refScene = &scene, refKeeper = &keeper, refKeeperChild = &keeperChild,
              refAdopted = &adopted, refLater = &later;

  world.UnloadSceneObjects();
  // No EndOfFrame is called in between: the unload itself must turn the handles to null.
  EXPECT_FALSE(refScene);
  EXPECT_TRUE(refKeeper && refKeeperChild && refAdopted && refLater);
  EXPECT_TRUE(world.IsPersistent(later));
  EXPECT_EQ(adopted.GetTransform().Parent(), nullptr);
  EXPECT_EQ(Names(world.RootObjects()), (Strings{"Keeper", "Adopted"}));
}

}  // namespace
}  // namespace engine::testing
