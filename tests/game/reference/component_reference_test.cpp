// The designer's reference is printed from the registry; the checked-in copy must not drift.

#include "platform/content/component_reference.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/game_types.h"
#include "platform/app/engine_systems.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "tests/support/test_world.h"

namespace {

// Both registrations come before printing, because the text is built from whatever types the
// registry holds at that moment.
TEST(ComponentReference, DocsMatchTheRegistry) {
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  const std::string printed = engine::content::ComponentReference();
  std::ifstream file(std::string(KESTRUNE_SOURCE_DIR) + "/docs/components.md");
  ASSERT_TRUE(file) << "docs/components.md is missing";
  std::stringstream checkedIn;
  checkedIn << file.rdbuf();
  // Comparing inside EXPECT_TRUE keeps a failure down to the hint below; EXPECT_EQ would print
  // both whole texts.
  EXPECT_TRUE(printed == checkedIn.str())
      << "docs/components.md differs from the registry; regenerate it with\n"
         "  kestrune check --components > docs/components.md";
  // Type names read as the designer writes them, never as the compiler mangles them.
  EXPECT_EQ(printed.find("N6engine"), std::string::npos);
}

// The reference stated limits that nothing enforced: checkRadius -3 and lineLength -6 loaded.
TEST(ComponentReference, EveryLimitItStatesIsEnforcedByTheLoader) {
  engine::RegisterModuleTypes();
  game::RegisterGameTypes();
  kestrune::testing::TestWorld world;  // components are made in a running context
  // Stands in for the loader's context and keeps the first complaint, so the test can check that a
  // refusal also gave a reason. Nothing resolves here: objects and assets come back null and
  // layers as -1.
  struct Refusals final : engine::FieldContext {
    std::string expected;
    engine::Object* ResolveObject(const nlohmann::json&) override { return nullptr; }
    std::shared_ptr<void> ResolveAsset(const nlohmann::json&, std::type_index) override {
      return nullptr;
    }
    int LayerByName(const std::string&) override { return -1; }
    void Fail(const std::string& e) override {
      if (expected.empty()) expected = e;
    }
  };
  // Whole numbers as JSON integers, so int fields read them.
  auto number = [](double v) {
    // The round trip through long long tells whole numbers apart: 3.0 becomes the integer 3, while
    // 0.5 stays a fraction.
    return v == static_cast<double>(static_cast<long long>(v))
               ? nlohmann::json(static_cast<long long>(v))
               : nlohmann::json(v);
  };
  for (const engine::TypeInfo* t : engine::TypeRegistry::Get().All()) {
    for (const engine::FieldInfo& f : t->fields) {
      if (!f.limit) continue;
      SCOPED_TRACE(t->name + "." + f.name + ": " + f.doc);
      // Both owners live outside the branches, since self is a bare pointer into whichever one
      // gets filled and must stay valid for every read below.
      std::unique_ptr<engine::Component> component;
      std::shared_ptr<void> asset;
      void* self = nullptr;
      if (t->createComponent) {
        component = t->createComponent();
        self = component.get();
      } else if (t->createAsset) {
        asset = t->createAsset();
        self = asset.get();
      } else {
        // Without a factory there is no instance to read a field into.
        continue;
      }
      // An exclusive minimum is itself out of range, so a limit above 0 is tried with 0; an
      // inclusive minimum of 0 is tried with -1.
      std::vector<double> outside{f.limit->minExclusive ? f.limit->min : f.limit->min - 1};
      if (f.limit->hasMax) outside.push_back(f.limit->max + 1);
      for (double v : outside) {
        // Fresh for each value, or an earlier complaint would satisfy the check for a later one.
        Refusals refusals;
        const nlohmann::json value = number(v);
        EXPECT_FALSE(f.read(self, engine::FieldValue{value}, refusals)) << v;
        EXPECT_FALSE(refusals.expected.empty());
      }
      Refusals refusals;
      // A maximum is inclusive, so it must be accepted as it stands. With no maximum, one above
      // the minimum is used, which passes for both kinds of minimum.
      const double inside = f.limit->hasMax ? f.limit->max : f.limit->min + 1;
      const nlohmann::json value = number(inside);
      EXPECT_TRUE(f.read(self, engine::FieldValue{value}, refusals)) << refusals.expected;
    }
  }
  const engine::TypeInfo* player = engine::TypeRegistry::Get().Find("PlayerInput");
  ASSERT_NE(player, nullptr);
  for (const char* name : {"checkRadius", "lineLength"}) {
    const engine::FieldInfo* f = player->FindField(name);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->limit.has_value()) << name;
    // Pins the wording as well as the limit; the loop above would pass if these two fields lost
    // their limits, because it skips fields without one.
    EXPECT_EQ(f->limit->Expected(), "a value above 0");
  }
}

}  // namespace
