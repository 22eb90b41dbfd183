// Instantiate copies a tree with its components and designer fields; references inside the copy
// point at the copy, references outside stay. Also the type registry it copies through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/core/probe.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_world.h"

namespace engine::testing {
namespace {

// Copies object trees with Instantiate and InstantiateGroup, then compares names, fields,
// references and hook order with the source. The fixture registers the probe types first, because
// a component without a registered description is not copied. It also clears the journal, which
// all tests in the process share, so lines of an earlier test cannot leak in. Take empties the
// journal as it reads, so each comparison covers only what happened since the last Take or Clear.
// The last test needs no fixture and queries the type registry directly.
class Instantiating : public ::testing::Test {
 protected:
  Instantiating() {
    RegisterProbeTypes();
    TheJournal().Clear();
  }
  kestrune::testing::TestWorld world;
};

TEST_F(Instantiating, TheCopyCarriesFieldsTagsLayersPosesAndInnerReferences) {
  Object& outside = world.CreateObject("Outside");
  Object& proto = world.CreatePrototype("Enemy");
  proto.tag = "Enemy";
  proto.layer = 11;
  // Parented under the prototype's root, so a single Instantiate of the root has to copy both
  // objects.
  Object& weapon = world.CreatePrototype("Weapon", &proto.GetTransform());
  weapon.GetTransform().SetLocalPosition({0, 1, 0});
  weapon.GetTransform().SetLocalScale({2, 2, 2});
  Probe* body = AddProbe(proto, "body");
  body->number = 7;
  body->target = &weapon;  // inside the tree: follows the copy
  Probe* blade = AddProbe(weapon, "blade");
  blade->target = &outside;  // outside: stays
  // Points upward, from a child to a component of the root, so remapping has to work in both
  // directions of the tree.
  blade->peer = body;

  // The given pose applies to the root alone. The weapon keeps its local offset (0, 1, 0), so it
  // lands at (5, 0, 0) + (0, 1, 0) = (5, 1, 0).
  Object& copy = world.Instantiate(proto, {5, 0, 0}, QuatFromEuler({0, 90, 0}));
  // Only the copied root gets the "(Clone)" suffix; the child below keeps its plain name.
  EXPECT_EQ(copy.name, "Enemy(Clone)");
  EXPECT_EQ(copy.tag, "Enemy");
  EXPECT_EQ(copy.layer, 11);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_FALSE(copy.IsPrototype());
  ASSERT_EQ(copy.GetTransform().ChildCount(), 1u);
  Object& copyWeapon = copy.GetTransform().Child(0)->GetObject();
  EXPECT_EQ(copyWeapon.name, "Weapon");
  EXPECT_EQ(copyWeapon.GetTransform().LocalScale(), glm::vec3(2));
  // The child's local offset turns with the root's rotation: +y stays +y.
  EXPECT_NEAR(glm::distance(copyWeapon.GetTransform().Position(), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);

  Probe* copyBody = copy.GetComponent<Probe>();
  Probe* copyBlade = copyWeapon.GetComponent<Probe>();
  ASSERT_TRUE(copyBody && copyBlade);
  EXPECT_EQ(copyBody->label, "body");
  EXPECT_EQ(copyBody->number, 7);
  EXPECT_EQ(copyBody->target.Get(), &copyWeapon);
  EXPECT_EQ(copyBlade->target.Get(), &outside);
  EXPECT_EQ(copyBlade->peer.Get(), copyBody);
  // The template is untouched.
  EXPECT_EQ(body->target.Get(), &weapon);
  EXPECT_EQ(blade->peer.Get(), body);
}

TEST_F(Instantiating, ACopyOfAnInactiveSourceStaysAsleep) {
  Object& proto = world.CreatePrototype("Hidden");
  proto.SetActive(false);
  AddProbe(proto, "hidden");
  // The copy takes over the source's own active flag, so no hook runs until SetActive(true) below
  // wakes it.
  Object& copy = world.Instantiate(proto);
  EXPECT_FALSE(copy.ActiveSelf());
  EXPECT_TRUE(TheJournal().Take().empty());
  copy.SetActive(true);
  EXPECT_EQ(TheJournal().Take(), (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable"}));
}

TEST_F(Instantiating, ALiveObjectCanBeCopiedAndDisabledComponentsStayDisabled) {
  Object& live = world.CreateObject("Live");
  Probe* first = AddProbe(live, "first");
  Probe* second = AddProbe(live, "second");
  second->SetEnabled(false);
  // Drops the hooks of the live originals, so the last check sees only what the copies wrote.
  TheJournal().Clear();

  // Given a component, Instantiate copies the whole object that owns it and returns the
  // counterpart of that component.
  Probe* copied = world.Instantiate(*second, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, second);
  EXPECT_EQ(copied->label, "second");  // the matching component, not the first of its type
  EXPECT_FALSE(copied->Enabled());
  EXPECT_EQ(copied->GetObject().GetComponent<Probe>()->label, first->label);
  // A disabled component still gets its Awake but no OnEnable, and the hooks of one component
  // finish before the next one's begin.
  EXPECT_EQ(TheJournal().Take(),
            (std::vector<std::string>{"first:Awake", "first:OnEnable", "second:Awake"}));
}

TEST_F(Instantiating, AnUnregisteredComponentIsLeftOutWithOneWarning) {
  const kestrune::testing::LogCapture log(LogLevel::Warn);
  const std::vector<std::string>& warnings = log.lines;
  Object& proto = world.CreatePrototype("Odd");
  proto.AddComponent<Unregistered>();
  AddProbe(proto, "kept");
  Object& copy = world.Instantiate(proto);
  EXPECT_EQ(copy.GetComponent<Unregistered>(), nullptr);
  EXPECT_NE(copy.GetComponent<Probe>(), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  // Looks only for the quoted name of the source object, so the rest of the warning can be
  // reworded freely.
  EXPECT_NE(warnings[0].find("'Odd'"), std::string::npos) << warnings[0];
}

TEST_F(Instantiating, AGroupWakesTogetherKeepingNamesAndCrossReferences) {
  Object& a = world.CreatePrototype("A");
  Object& b = world.CreatePrototype("B");
  // B is a root of its own. Copied alone, A would keep pointing at the prototype B; copied as a
  // group, its reference moves to the new B.
  AddProbe(a, "a")->target = &b;
  AddProbe(b, "b");
  std::vector<Object*> copies = world.InstantiateGroup({&a, &b});
  ASSERT_EQ(copies.size(), 2u);
  // Unlike a single Instantiate, the group call adds no "(Clone)" suffix.
  EXPECT_EQ(copies[0]->name, "A");
  EXPECT_EQ(copies[0]->GetComponent<Probe>()->target.Get(), copies[1]);
  EXPECT_EQ(TheJournal().Take(),
            (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST(TypeRegistry, DescribesFieldsBaseFirstAndCallsMethodsByName) {
  RegisterProbeTypes();
  const TypeInfo* loud = TypeRegistry::Get().Find("LoudProbe");
  ASSERT_NE(loud, nullptr);
  EXPECT_EQ(TypeRegistry::Get().Find(typeid(LoudProbe)), loud);
  EXPECT_TRUE(loud->IsA(*TypeRegistry::Get().Find("Probe")));
  // All four are Probe's own fields: label, number, target and peer. LoudProbe adds none, yet its
  // description lists the inherited ones.
  ASSERT_EQ(loud->AllFields().size(), 4u);
  EXPECT_EQ(loud->AllFields()[0]->name, "label");
  EXPECT_NE(loud->FindField("peer"), nullptr);
  EXPECT_EQ(loud->FindField("nothing"), nullptr);
  EXPECT_EQ(TypeNameOf(typeid(LoudProbe)), "LoudProbe");

  kestrune::testing::TestWorld world;
  Object& o = world.CreateObject("O");
  LoudProbe* p = AddProbe<LoudProbe>(o, "loud");
  // Forgets the Awake and OnEnable of the new probe, so that only the line from Ping can remain.
  TheJournal().Clear();
  EXPECT_TRUE(CallMethod(*p, "Ping"));  // inherited from the base's description
  EXPECT_FALSE(CallMethod(*p, "Pong"));
  EXPECT_EQ(TheJournal().Take(), (std::vector<std::string>{"loud:Ping"}));
  EXPECT_EQ(p->ToString(), "O (LoudProbe)");
}

}  // namespace
}  // namespace engine::testing
