// Scene, template and data asset files: what a good file makes, and for a table of broken
// files the one message (file, place, what was expected) with nothing left half-made.

#include "platform/content/content.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/content/internal/json_file.h"
#include "platform/content/project_settings.h"
#include "platform/content/scene_manager.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "tests/platform/content/content_types.h"
#include "tests/support/log_capture.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace engine::testing {
namespace {
namespace fs = std::filesystem;

// A content folder of its own per test, written from strings.
class ContentFolder : public ::testing::Test {
 protected:
  // Points the content system at this test's folder before anything is loaded. The types, journal,
  // root and caches are reached through free functions and are not owned by the fixture, so each
  // test resets them here instead of relying on what the previous one left.
  ContentFolder() {
    RegisterContentTestTypes();
    TheJournal().Clear();
    EXPECT_TRUE(folder_.Ok());
    content::SetRoot(dir_.string());
    content::ClearCaches();
    // The baseline that the scenes below rely on: "Halves" stands for layer 9 and "Enemy" for
    // layer 11. A test that needs other settings overwrites this file and loads it again.
    Write("project.json", R"({ "layers": { "9": "Halves", "11": "Enemy" }, "tags": ["Enemy"] })");
    ContentError error;
    EXPECT_TRUE(content::LoadProjectSettings(error)) << error.Message();
  }
  // Runs before the members are destroyed, so the world is emptied while the content folder still
  // exists.
  ~ContentFolder() override {
    content::ClearCaches();
    world.Clear();
  }
  // Creates the parent folders, so an id such as "scenes/a.json" works in an empty root. An
  // existing file is replaced, and the temporary stream closes at the end of the statement, so the
  // text is on disk before the next load.
  void Write(const std::string& id, const std::string& text) {
    fs::path p = dir_ / id;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

  // Must stay declared above dir_, which is initialised from its path.
  kestrune::testing::TempFolder folder_{"kestrune-content"};
  const fs::path dir_ = folder_.Path();
  kestrune::testing::TestWorld world;
};

// Adds nothing to the fixture; it gives the tests of good files a suite name of their own.
class Content : public ContentFolder {};

// Loads one scene that uses nearly every feature of the format at once, then checks the result
// object by object. The asset and the template are written first because the scene names them by
// id.
TEST_F(Content, ASceneMakesItsObjectsWithFieldsReferencesTemplatesAndAssets) {
  Write("data/katana.json",
        R"({ "type": "SwordData", "fields": { "title": "Katana", "price": 300 } })");
  // The reference path starts at the template's own root name, "Coin". The scene renames its
  // instance to "Big coin", and the path must still resolve there.
  Write("templates/coin.json", R"({ "name": "Coin", "layer": 9,
      "components": [ { "type": "Probe", "fields": { "label": "coin", "target": { "ref": "Coin/Shine" } } } ],
      "children": [ { "name": "Shine" } ] })");
  // Shop's Probe refers to "Later", which stands further down the file, so references can be
  // resolved only after the objects they name have been made. The mask mixes a layer name with a
  // layer number, and "speed" is a whole number given to a float field.
  Write("scenes/a.json", R"({ "name": "Scene A", "objects": [
      { "name": "Shop", "tag": "Enemy", "layer": "Enemy",
        "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
        "components": [
          { "type": "Holder", "fields": {
              "sword": "data/katana.json", "mask": ["Halves", 3], "offset": [0, 1.5, 0],
              "color": "#ff000080", "list": [1, 2, 3], "spawn": { "template": "templates/coin.json" },
              "peer": { "ref": "Shop/Shelf" }, "flag": true, "speed": 2 } },
          { "type": "Probe", "enabled": false, "fields": { "label": "shop", "target": { "ref": "Later" } } } ],
        "children": [ { "name": "Shelf", "active": false,
                        "components": [ { "type": "Probe", "fields": { "label": "shelf" } } ] } ] },
      { "name": "Later" },
      { "template": "templates/coin.json", "name": "Big coin",
        "transform": { "position": [0, 5, 0] },
        "components": [ { "type": "Probe", "fields": { "number": 7 } } ] } ] })");

  ContentError error;
  std::string name;
  auto roots = content::LoadScene("scenes/a.json", world, error, &name);
  ASSERT_TRUE(roots) << error.Message();
  EXPECT_EQ(name, "Scene A");
  // The roots are Shop, Later and Big coin; Shelf is a child of Shop and is not counted.
  ASSERT_EQ(roots->size(), 3u);

  Object* shop = world.FindObject("Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->tag, "Enemy");
  // The same word serves as tag and layer: the tag stays text, while the layer name is looked up
  // in the project settings and gives 11.
  EXPECT_EQ(shop->layer, 11);
  EXPECT_EQ(shop->GetTransform().Position(), glm::vec3(1, 2, 3));
  // A yaw of 90 degrees turns the forward axis to +X; the rotation goes through floating-point
  // trigonometry, hence the tolerance.
  EXPECT_NEAR(shop->GetTransform().Forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(shop->GetTransform().LocalScale(), glm::vec3(2));

  Holder* h = shop->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->sword, nullptr);
  EXPECT_EQ(h->sword->title, "Katana");
  EXPECT_EQ(h->sword->price, 300);
  // An asset can be traced back to the id it was loaded from.
  EXPECT_EQ(content::IdOf(h->sword.get()), "data/katana.json");
  ContentError again;
  // Loading the id a second time must return the same pointer as the field holds, so components
  // that name one asset share it.
  EXPECT_EQ(content::LoadAsset<SwordData>("data/katana.json", again), h->sword)
      << "one asset per id";
  // "Halves" is layer 9 and 3 is taken as it stands, so the bits are 512 + 8 = 520.
  EXPECT_EQ(h->mask.bits, (1u << 9) | (1u << 3));
  EXPECT_EQ(h->offset, glm::vec3(0, 1.5f, 0));
  EXPECT_NEAR(h->color.r, 1.0f, 1e-6f);
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(h->color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(h->list, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->speed, 2.0f);
  // Spawn fields point at the template itself, which no search finds.
  ASSERT_TRUE(h->spawn);
  EXPECT_TRUE(h->spawn->IsPrototype());
  // The template's own layer, as a number this time, is kept on the prototype.
  EXPECT_EQ(h->spawn->layer, 9);
  // References into the scene point at the live objects, even inactive ones and later ones.
  Object* shelf = &shop->GetTransform().Child(0)->GetObject();
  EXPECT_FALSE(shelf->ActiveSelf());
  EXPECT_FALSE(shelf->IsPrototype());
  // The reference names an object, but the field is for a Probe, so it ends at that object's Probe
  // component.
  EXPECT_EQ(h->peer.Get(), shelf->GetComponent<Probe>());
  Probe* shopProbe = shop->GetComponent<Probe>();
  EXPECT_FALSE(shopProbe->Enabled());
  // This field is for an object, so the same notation ends at the object itself.
  EXPECT_EQ(shopProbe->target.Get(), world.FindObject("Later"));

  // A template instance: renamed, moved, fields merged over the template's.
  Object* big = world.FindObject("Big coin");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetTransform().Position(), glm::vec3(0, 5, 0));
  // The scene's Probe entry is merged into the Probe that came with the template; a count of 2
  // would mean it had been added beside it.
  ASSERT_EQ(big->GetComponents<Probe>().size(), 1u);
  Probe* coin = big->GetComponent<Probe>();
  // The label is not mentioned in the scene and keeps the template's value, while the number comes
  // from the scene.
  EXPECT_EQ(coin->label, "coin");
  EXPECT_EQ(coin->number, 7);
  // The reference must lead to this instance's own Shine, not to the one inside the prototype.
  EXPECT_EQ(coin->target.Get(), &big->GetTransform().Find("Shine")->GetObject());

  // Hooks ran once the scene was whole, in file order; the inactive shelf sleeps.
  std::vector<std::string> lines = TheJournal().Take();
  // Shop's Probe is disabled, so it gets Awake but no OnEnable. The prototype behind the coin adds
  // no lines of its own, so "coin" appears for the instance alone.
  EXPECT_EQ(lines, (std::vector<std::string>{"shop:Awake", "coin:Awake", "coin:OnEnable"}));
}

// One broken file per row: the message names the file, the place and what was expected.
struct BrokenCase {
  // Printed with each failed check, since all rows run inside a single test.
  const char* name;
  // Maps a file id to its text. It is empty for the rows whose scene id itself is refused, because
  // there is nothing to write for them.
  std::map<std::string, std::string> files;
  const char* scene;
  // The file the error must blame. It is the scene even when a template or asset is the broken
  // one: the inner file's full message is then carried in the expected text, and the place is the
  // field that names it.
  const char* file;
  // Dotted keys with zero-based indexes, such as objects[1].children[0].name, or a line and column
  // when the text does not parse. It is empty when the file as a whole is refused.
  const char* place;
  const char* expected;  // a part of the expected text
};

// A complete, valid object with a labelled Probe. Put in front of a broken one, it would show up
// in the world or the journal if the loader made objects live one by one.
const char* kGoodFirst =
    R"({ "name": "Fine", "components": [ { "type": "Probe", "fields": { "label": "fine" } } ] })";

// Wraps the text of the object list in a valid scene, so a row shows just the part that is wrong.
// Several objects are joined by commas in the argument.
std::string Scene(const std::string& objects) {
  return R"({ "name": "S", "objects": [ )" + objects + " ] }";
}

const BrokenCase kBroken[] = {
    {"not JSON",
     {{"s.json", "{ \"name\": \"S\",\n  \"objects\": [ }"}},
     "s.json",
     "s.json",
     "line 2, column 16",
     "valid JSON"},
    {"not a scene",
     {{"s.json", "[1, 2]"}},
     "s.json",
     "s.json",
     "",
     "a scene: {\"name\": ..., \"objects\": [...]}"},
    {"unknown top-level key",
     {{"s.json", R"({ "name": "S", "objects": [], "objekts": [] })"}},
     "s.json",
     "s.json",
     "objekts",
     "name or objects"},
    {"object is a number",
     {{"s.json", Scene("5")}},
     "s.json",
     "s.json",
     "objects[0]",
     "an object description"},
    {"object without a name",
     {{"s.json", Scene(R"({ "tag": "Enemy" })")}},
     "s.json",
     "s.json",
     "objects[0]",
     "a \"name\""},
    {"unknown object key",
     {{"s.json", Scene(R"({ "name": "A", "colour": 1 })")}},
     "s.json",
     "s.json",
     "objects[0].colour",
     "one of name, tag, layer"},
    {"unknown layer name",
     {{"s.json", Scene(R"({ "name": "A", "layer": "Nowhere" })")}},
     "s.json",
     "s.json",
     "objects[0].layer",
     "a layer number 0-31 or a layer name"},
    {"layer out of range",
     {{"s.json", Scene(R"({ "name": "A", "layer": 32 })")}},
     "s.json",
     "s.json",
     "objects[0].layer",
     "a layer number 0-31"},
    {"active not a bool",
     {{"s.json", Scene(R"({ "name": "A", "active": "yes" })")}},
     "s.json",
     "s.json",
     "objects[0].active",
     "true or false"},
    {"short position",
     {{"s.json", Scene(R"({ "name": "A", "transform": { "position": [1, 2] } })")}},
     "s.json",
     "s.json",
     "objects[0].transform.position",
     "an array of 3 numbers"},
    {"unknown transform key",
     {{"s.json", Scene(R"({ "name": "A", "transform": { "size": [1, 2, 3] } })")}},
     "s.json",
     "s.json",
     "objects[0].transform.size",
     "position, rotation or scale"},
    {"component without a type",
     {{"s.json", Scene(R"({ "name": "A", "components": [ {} ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0]",
     "a component with a \"type\" name"},
    {"unregistered component",
     {{"s.json", Scene(R"({ "name": "A", "components": [ { "type": "Rigidbodyy" } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].type",
     "a registered component type (see `kestrune check --components`), not \"Rigidbodyy\""},
    {"a data type used as a component",
     {{"s.json", Scene(R"({ "name": "A", "components": [ { "type": "SwordData" } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].type",
     "a registered component type"},
    {"unknown component key",
     {{"s.json", Scene(R"({ "name": "A", "components": [ { "type": "Probe", "feilds": {} } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].feilds",
     "type, enabled or fields"},
    {"unknown field",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Probe", "fields": { "speed": 1 } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.speed",
     "a field of Probe"},
    {"wrong field type",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Probe", "fields": { "number": 1.5 } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.number",
     "a whole number"},
    {"list item of the wrong type",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "list": [1, "2"] } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.list",
     "a whole number"},
    {"bad colour",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "color": "#12345" } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.color",
     "a colour"},
    {"unknown layer in a mask",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "mask": ["Nowhere"] } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.mask",
     "a layer mask"},
    {"reference to nobody",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Probe", "fields": { "target": { "ref": "Nobody" } } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.target",
     "an object of this file named \"Nobody\""},
    {"reference without a component",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "peer": { "ref": "A" } } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.peer",
     "an object with a Probe component"},
    {"reference written as a string",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Probe", "fields": { "target": "A" } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.target",
     "a reference {\"ref\""},
    {"second object broken after a good one",
     {{"s.json",
       Scene(std::string(kGoodFirst) + R"(, { "name": "B", "children": [ { "name": 3 } ] })")}},
     "s.json",
     "s.json",
     "objects[1].children[0].name",
     "a string"},
    {"missing template",
     {{"s.json", Scene(R"({ "template": "templates/missing.json" })")}},
     "s.json",
     "s.json",
     "objects[0].template",
     "templates/missing.json: expected an existing, readable file"},
    {"broken template",
     {{"s.json", Scene(std::string(kGoodFirst) + R"(, { "template": "templates/broken.json" })")},
      {"templates/broken.json", R"({ "name": "T", "layer": -1 })"}},
     "s.json",
     "s.json",
     "objects[1].template",
     "templates/broken.json: at root.layer: expected a layer number"},
    {"template that contains itself",
     {{"s.json", Scene(R"({ "template": "templates/loop.json" })")},
      {"templates/loop.json",
       R"({ "name": "L", "children": [ { "template": "templates/loop.json" } ] })"}},
     "s.json",
     "s.json",
     "objects[0].template",
     "a template that does not contain itself"},
    {"asset of the wrong type",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "sword": "data/x.json" } } ] })")},
      {"data/x.json", R"({ "type": "Probe", "fields": {} })"}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.sword",
     "data/x.json: at type: expected a data asset of type SwordData"},
    {"asset with an unknown field",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "sword": "data/x.json" } } ] })")},
      {"data/x.json", R"({ "type": "SwordData", "fields": { "colour": 1 } })"}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.sword",
     "data/x.json: at fields.colour: expected a field of SwordData"},
    {"asset fields not an object",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "sword": "data/x.json" } } ] })")},
      {"data/x.json", R"({ "type": "SwordData", "fields": 5 })"}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.sword",
     "data/x.json: at fields: expected an object of field values"},
    {"a path out of the content folder",
     {},
     "../outside.json",
     "../outside.json",
     "",
     "a file id inside the content folder"},
    {"an absolute path",
     {},
     "/etc/hostname",
     "/etc/hostname",
     "",
     "a file id inside the content folder"},
    // References in content reached outside the folder: only JSON ids were confined.
    {"a template out of the content folder",
     {{"s.json", Scene(R"({ "template": "../outside.json" })")}},
     "s.json",
     "s.json",
     "objects[0].template",
     "../outside.json: expected a file id inside the content folder"},
    {"an asset by absolute path",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "sword": "/data/x.json" } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.sword",
     "/data/x.json: expected a file id inside the content folder"},
    {"an asset that climbs out through a folder",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "sword": "data/../../x.json" } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.sword",
     "data/../../x.json: expected a file id inside the content folder"},
    // Numbers past what the fields hold once aborted the checker and the game.
    {"a number past a double",
     {{"s.json", "{ \"name\": \"S\", \"objects\": [\n  { \"name\": \"A\", \"layer\": 1e999 } ] }"}},
     "s.json",
     "s.json",
     "line 2, column 27",
     "a number within the range of a double, not 1e999"},
    {"a float field past a float",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "speed": 1e39 } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.speed",
     "a number within the range of a float"},
    {"a vector entry past a float",
     {{"s.json", Scene(R"({ "name": "A", "transform": { "position": [0, -1e300, 0] } })")}},
     "s.json",
     "s.json",
     "objects[0].transform.position",
     "an array of 3 numbers"},
    {"an int field past 32 bits",
     {{"s.json",
       Scene(
           R"({ "name": "A", "components": [ { "type": "Holder", "fields": { "list": [1, 4294967297] } } ] })")}},
     "s.json",
     "s.json",
     "objects[0].components[0].fields.list",
     "a whole number (32-bit)"},
    {"a layer number that wraps to a real layer",
     {{"s.json", Scene(R"({ "name": "A", "layer": 4294967305 })")}},
     "s.json",
     "s.json",
     "objects[0].layer",
     "a layer number 0-31"},
};

// The same fixture under a second suite name, for tests of files that must be refused.
class BrokenContent : public ContentFolder {};

// Runs each row through LoadScene and then CheckScene. A refusal must leave the world empty, run
// no hooks and report the same message from both, so the checker can be relied on to predict what
// the game will say.
TEST_F(BrokenContent, IsRefusedWithOneMessageAndNothingHalfMade) {
  // Named so that it lives until the end of the test; an unnamed temporary would be gone before
  // the loop starts.
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  for (const BrokenCase& c : kBroken) {
    // Rows reuse ids with different text, data/x.json for one, so anything cached from the row
    // before would hide this row's error.
    content::ClearCaches();
    for (const auto& [id, text] : c.files) Write(id, text);
    ContentError error;
    bool beforeLiveRan = false;
    // The callback marks the point at which a caller would drop its current scene. It must not be
    // reached when the file is refused, or a bad file would cost the player the scene that is
    // running.
    auto roots = content::LoadScene(c.scene, world, error, nullptr, [&] { beforeLiveRan = true; });
    EXPECT_FALSE(roots) << c.name;
    EXPECT_FALSE(beforeLiveRan) << c.name << ": the old scene would have been unloaded";
    EXPECT_EQ(error.file, c.file) << c.name;
    EXPECT_EQ(error.place, c.place) << c.name << ": " << error.Message();
    // Only a part of the expected text is compared, so wording around it may change without
    // touching the table.
    EXPECT_NE(error.expected.find(c.expected), std::string::npos)
        << c.name << ": " << error.Message();
    // This matters most in the rows that begin with kGoodFirst, where one object was fine before
    // the error was met.
    EXPECT_EQ(world.ObjectCount(), 0u) << c.name;
    EXPECT_TRUE(TheJournal().Take().empty()) << c.name << ": hooks ran on a refused scene";

    // The checker says exactly the same.
    ContentError checked;
    EXPECT_FALSE(content::CheckScene(c.scene, world, checked)) << c.name;
    // The whole message is compared here, so a difference in file, place or expectation would
    // show.
    EXPECT_EQ(checked.Message(), error.Message()) << c.name;
  }
}

// A chain of 1,000 templates, each an instance of the next, took 31 s to check; 20,000 crashed.
TEST_F(BrokenContent, TemplateChainsPastTheLimitAreRefusedWhereTheyGoTooDeep) {
  // Writes templates t0 to t(length - 1), each holding an instance of the next as a child, and a
  // scene that uses t0. With length 2, t0 contains t1 and t1 has no children.
  auto chain = [&](std::size_t length) {
    // The second chain rewrites the ids of the first, whose last template had no child, so a
    // cached copy would end the chain too early.
    content::ClearCaches();
    for (std::size_t i = 0; i < length; ++i) {
      const std::string next = i + 1 < length ? R"(, "children": [ { "template": "templates/t)" +
                                                    std::to_string(i + 1) + R"(.json" } ])"
                                              : "";
      Write("templates/t" + std::to_string(i) + ".json",
            R"({ "name": "T)" + std::to_string(i) + "\"" + next + " }");
    }
    Write("s.json", Scene(R"({ "template": "templates/t0.json" })"));
  };
  const kestrune::testing::LogCapture quiet(LogLevel::Warn);
  // Exactly at the limit the chain must pass, which fixes the boundary from below.
  chain(kMaxTemplateDepth);
  ContentError error;
  EXPECT_TRUE(content::CheckScene("s.json", world, error)) << error.Message();
  // One template more is one too many; the last, numbered kMaxTemplateDepth, is the one the error
  // must name.
  chain(kMaxTemplateDepth + 1);
  // Files past the limit are never read, however long the chain.
  Write("templates/t" + std::to_string(kMaxTemplateDepth + 1) + ".json", "not read");
  EXPECT_FALSE(content::CheckScene("s.json", world, error));
  EXPECT_NE(error.Message().find("templates/t" + std::to_string(kMaxTemplateDepth) +
                                 ".json: expected templates that use templates at most 32 deep"),
            std::string::npos)
      << error.Message();
}

// A FIFO as a content file blocked the checker and the game for good; a parse error quoted the
// raw bytes it last read, which broke the report.
TEST_F(BrokenContent, OnlyRegularFilesAreReadAndMessagesQuotePrintableText) {
  // Leaves the test early where special files cannot be made.
  KESTRUNE_SKIP_WITHOUT_SPECIAL_FILES();
  fs::create_directories(dir_ / "scenes");
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so the kind
  // of file has to be checked before it is opened.
  ASSERT_EQ(mkfifo((dir_ / "scenes" / "fifo.json").c_str(), 0600), 0);
  // A folder whose name ends like a content file, so the extension alone must not decide.
  fs::create_directories(dir_ / "scenes" / "folder.json");
  // Two bytes that are not valid UTF-8 and one control character inside a JSON string; the message
  // must show them escaped.
  Write("scenes/bytes.json", "{ \"name\": \"\xff\xfe\x01\" }");
  const struct {
    const char* id;
    const char* expected;
  } cases[] = {
      {"scenes/fifo.json", "it is a FIFO, not a regular file"},
      {"scenes/folder.json", "it is a folder, not a regular file"},
      {"scenes/bytes.json", "\\xff"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ContentError error;
    // Calls the JSON reader directly, so no scene rules can refuse the file first.
    EXPECT_FALSE(content::ReadJson(c.id, error));
    const std::string message = error.Message();
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // Accepts 0x20 to 0x7e, printable ASCII. A raw 0xff fails whether char is signed, where it is
    // negative, or unsigned, where it is too large.
    for (const char ch : message) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << message;
  }
}

// Each level of "children" was one more recursion of the reader: 20,000 of them overflowed the
// stack of the checker and the game.
TEST_F(BrokenContent, NestingPastTheLimitIsRefusedWithItsPlace) {
  // Puts a leaf inside the given number of wrapper objects, so the objects are depth + 1 deep:
  // nested(1) is one "n" holding the leaf.
  auto nested = [](int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += R"({ "name": "n", "children": [ )";
      close += " ] }";
    }
    return R"({ "name": "S", "objects": [ )" + open + R"({ "name": "leaf" })" + close + " ] }";
  };
  // Builds the place of the last object that is still allowed: the root counts as level 1, and
  // each ".children[0]" adds one more.
  std::string deepest = "objects[0]";
  for (int i = 0; i < kMaxObjectDepth - 1; ++i) deepest += ".children[0]";
  const struct {
    int depth;
    // A depth of kMaxObjectDepth - 1 plus the leaf reaches the limit exactly and passes; one
    // wrapper more is refused.
    bool ok;
  } cases[] = {{kMaxObjectDepth - 1, true}, {kMaxObjectDepth, false}, {20000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    // The same id is rewritten for each case without clearing the caches, so the checks also need
    // the scene text to be read anew on each call.
    Write("s.json", nested(c.depth));
    ContentError error;
    EXPECT_EQ(content::CheckScene("s.json", world, error), c.ok) << error.Message();
    if (c.ok) continue;
    // 20,000 levels are also past the nesting a JSON text may have, found before any reading.
    if (c.depth == 20000) {
      // A search from the end that may match only at position 0 is a prefix test. The text has no
      // line breaks, so the line must be 1, while the column is left open.
      EXPECT_EQ(error.place.rfind("line 1, column ", 0), 0u) << error.Message();
      EXPECT_NE(error.expected.find("nested at most " + std::to_string(kMaxJsonDepth) + " deep"),
                std::string::npos)
          << error.Message();
    } else {
      // The blame falls on the "children" key of the deepest allowed object, not on the child that
      // would go too deep.
      EXPECT_EQ(error.place, deepest + ".children");
      EXPECT_NE(error.expected.find("objects nested at most 100 deep"), std::string::npos);
    }
    // The loader must refuse what the checker refused, and do so without leaving objects behind.
    EXPECT_FALSE(content::LoadScene("s.json", world, error));
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
}

TEST_F(BrokenContent, TheMessageReadsFileThenPlaceThenExpectation) {
  // All three parts present: the place is introduced by "at" and set off by colons.
  EXPECT_EQ((ContentError{"scenes/a.json", "objects[2].layer", "a layer name"}).Message(),
            "scenes/a.json: at objects[2].layer: expected a layer name");
  // With an empty place the "at" part disappears entirely, and no stray colon is left.
  EXPECT_EQ((ContentError{"build.json", "", "an existing, readable file"}).Message(),
            "build.json: expected an existing, readable file");
}

// The same error form for the two files that are not scenes. Each row replaces one of them, and
// the file name decides which loader is called.
TEST_F(BrokenContent, ProjectSettingsAndBuildListsNameTheirPlaceToo) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* place;
    const char* expected;
  };
  // A place can be a key, such as layers.40, or an entry in a list, such as scenes[1]. A bad pair
  // in the matrix is reported as a whole, with the index of the pair and not of the layer inside
  // it. A missing scene list and an empty one get the same expectation.
  const Case cases[] = {
      {"unknown key", "project.json", R"({ "layer": {} })", "layer",
       "layers, tags or collisionMatrix"},
      {"layer number out of range", "project.json", R"({ "layers": { "40": "Far" } })", "layers.40",
       "a layer number 0-31 with a name"},
      {"tags not a list", "project.json", R"({ "tags": "Enemy" })", "tags", "a list of tag names"},
      {"matrix names an unknown layer", "project.json",
       R"({ "layers": { "9": "Halves" }, "collisionMatrix": { "ignore": [["Halves", "Ghost"]] } })",
       "collisionMatrix.ignore[0]", "layer names declared in \"layers\""},
      {"matrix pair of three", "project.json",
       R"({ "collisionMatrix": { "ignore": [[1, 2, 3]] } })", "collisionMatrix.ignore[0]",
       "a pair of layers"},
      {"no scenes", "build.json", R"({ "levels": [] })", "scenes",
       "a non-empty list of scene files"},
      {"empty build", "build.json", R"({ "scenes": [] })", "scenes",
       "a non-empty list of scene files"},
      {"scene id not a string", "build.json", R"({ "scenes": ["scenes/a.json", 2] })", "scenes[1]",
       "a scene file id"},
  };
  for (const Case& c : cases) {
    // Replaces the settings file the fixture wrote, so each project.json row is judged on its own
    // text.
    Write(c.file, c.text);
    ContentError error;
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // text.
    bool ok = std::string(c.file) == "build.json" ? SceneManager(world).LoadBuildList(error)
                                                  : content::LoadProjectSettings(error);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(error.file, c.file) << c.name;
    EXPECT_EQ(error.place, c.place) << c.name;
    EXPECT_NE(error.expected.find(c.expected), std::string::npos)
        << c.name << ": " << error.Message();
  }
}

// Covers how good settings are read and queried, and what remains once the file is gone.
TEST_F(Content, ProjectSettingsNameLayersTagsAndTheCollisionMatrix) {
  // Pairs may be given by name or by number; layer 3 is used without being given a name.
  Write("project.json", R"({ "layers": { "9": "Halves", "10": "Player" }, "tags": ["Enemy"],
                              "collisionMatrix": { "ignore": [["Halves", "Player"], [3, 3]] } })");
  ContentError error;
  ASSERT_TRUE(content::LoadProjectSettings(error)) << error.Message();
  const ProjectSettings& s = content::Settings();
  EXPECT_EQ(s.LayerByName("Halves"), 9);
  // "Default" is not in the file, so layer 0 has this name without being declared.
  EXPECT_EQ(s.LayerByName("Default"), 0);
  EXPECT_EQ(s.LayerByName("Nowhere"), -1);
  // An empty name finds nothing, even though layers such as 3 were given no name here.
  EXPECT_EQ(s.LayerByName(""), -1);
  EXPECT_FALSE(s.Collide(9, 10));
  // The pair was listed once, as Halves and Player, and must hold in both orders.
  EXPECT_FALSE(s.Collide(10, 9));
  EXPECT_FALSE(s.Collide(3, 3));
  // Ignoring 9 against 10 leaves 9 against itself untouched; a layer ignores itself only when
  // paired with itself, as 3 is.
  EXPECT_TRUE(s.Collide(9, 9));
  EXPECT_TRUE(s.Collide(0, 10));
  // Checks membership only, so the list may hold other tags too.
  EXPECT_NE(std::find(s.tags.begin(), s.tags.end(), "Enemy"), s.tags.end());

  fs::remove(dir_ / "project.json");  // no file: the defaults
  // A missing project.json counts as success, unlike a missing template, and must replace the
  // earlier settings instead of keeping them.
  ASSERT_TRUE(content::LoadProjectSettings(error));
  // Asks for Settings() again rather than using the reference taken before the reload. The name is
  // gone, and the pair that was ignored collides once more.
  EXPECT_EQ(content::Settings().LayerByName("Halves"), -1);
  EXPECT_TRUE(content::Settings().Collide(9, 10));
}

}  // namespace
}  // namespace engine::testing
