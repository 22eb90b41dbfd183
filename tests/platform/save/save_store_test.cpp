/*
 * Runs a key-value save store against real SQLite files in a temporary folder and checks what
 * survives reopening, damage, killed writers and failed saves. Small record types go through
 * adapters that turn them into property records and read them back into existing objects. A
 * typical test opens the store through the fixture, which checks the open status, registers its
 * adapters on that store, saves, lets the store close at the end of a block and opens the file
 * again with fresh objects. Adapters belong to one store, so a reopened store needs them
 * registered anew before records are loaded. Expected log lines are counted as well, so a message
 * more or less fails a test.
 */
#include "platform/save/save_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/core/log.h"
#include "platform/save/save_json.h"
#include "tests/platform/save/killed_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using kestrune::testing::LogCapture;
using nlohmann::json;

// Records shaped like the game's: a sword saves only its ownership, a purse saves its coins
// and a reference to one of the swords.
enum class Own { CanBuy = 0, Bought = 1, Equiped = 2 };

// The title is not saved, which lets a test prove that loading leaves unsaved fields alone.
struct Sword {
  std::string title;
  Own state = Own::CanBuy;
};

struct Purse {
  int coins = 0;
  Sword* currentWeapon = nullptr;
};

class SwordAdapter : public Adapter<Sword> {
 public:
  // The state is stored as its number, so renumbering Own would change what existing records mean.
  SaveRecord Write(const Sword& sword) const override {
    SaveRecord record = SaveRecord::Object();
    record.Set("state", static_cast<int>(sword.state));
    return record;
  }
  void Read(const SaveRecord& record, Sword& sword) const override {
    ForEachProperty(record, [&](const std::string& name, const SaveRecord& value) {
      int state = 0;
      // A value that ReadValue refuses short-circuits the condition, so the sword keeps the state
      // it had instead of falling to the 0 set above.
      if (name == "state" && ReadValue(value, state)) sword.state = static_cast<Own>(state);
    });
  }
};

// The reference is stored as the sword's position in the shop list.
class PurseAdapter : public Adapter<Purse> {
 public:
  // The adapter keeps a pointer to the caller's list and reads it at each save and load, so the
  // list must outlive the adapter's use.
  explicit PurseAdapter(const std::vector<Sword*>* swords) : swords_(swords) {}
  SaveRecord Write(const Purse& purse) const override {
    SaveRecord record = SaveRecord::Object();
    record.Set("coins", purse.coins);
    // Set before the search, so the property is present even if no sword in the list matches; a
    // match then replaces it with the index.
    record.Set("currentWeapon", SaveRecord());
    for (std::size_t i = 0; i < swords_->size(); ++i) {
      if ((*swords_)[i] == purse.currentWeapon)
        record.Set("currentWeapon", static_cast<std::int64_t>(i));
    }
    return record;
  }
  void Read(const SaveRecord& record, Purse& purse) const override {
    ForEachProperty(record, [&](const std::string& name, const SaveRecord& value) {
      std::size_t index = 0;
      if (name == "coins") ReadValue(value, purse.coins);
      // The unsigned index makes ReadValue refuse negative numbers, and the size check refuses
      // positions past the end of the present list. With two swords, 0 and 1 are taken and 2
      // leaves currentWeapon as it was.
      if (name == "currentWeapon" && ReadValue(value, index) && index < swords_->size()) {
        purse.currentWeapon = (*swords_)[index];
      }
    });
  }

 private:
  const std::vector<Sword*>* swords_;
};

// An adapter written on the JSON form without the helpers: a stored value of the wrong type
// throws.
struct Counter {
  // Minus one marks a counter that no load has filled.
  int n = -1;
};
class StrictCounterAdapter : public Adapter<Counter> {
 public:
  SaveRecord Write(const Counter& c) const override { return ToRecord(json{{"n", c.n}}); }
  void Read(const SaveRecord& record, Counter& c) const override {
    // at() throws when "n" is absent and get<int>() throws when it is a string. The store has to
    // catch both, since nothing here does.
    c.n = JsonOf(record).at("n").get<int>();
  }
};

// Has no adapter on purpose; the death test at the end saves one.
struct Unregistered {};

// Each test gets a fresh fixture and so a store path of its own. The leading :: is needed because
// killed_writer.h declares engine::testing, which plain testing:: finds first in this namespace.
class SaveStoreTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works without its folder.
  void SetUp() override { ASSERT_TRUE(folder_.Ok()); }

  // Uses EXPECT because ASSERT returns without a value and does not compile in a function that
  // returns one. The store is handed over even when the status is wrong, so the caller goes on
  // after the failure.
  SaveStore OpenExpecting(SaveOpenStatus status) {
    SaveOpenResult opened = SaveStore::Open(file_);
    EXPECT_EQ(opened.status, status);
    return std::move(opened.store);
  }

  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Declared before dir_ and file_, whose initialisers depend on it: members are initialised in
  // the order of declaration. It is also destroyed last of the three.
  kestrune::testing::TempFolder folder_{"kestrune-save"};
  const fs::path dir_ = folder_.Path();
  const fs::path file_ = dir_ / "save.db";
};

TEST_F(SaveStoreTest, IntsAndJsonSurviveAReopen) {
  // Covers both ends of the 32-bit range, where a narrowing or sign mistake would show.
  const std::int32_t ints[] = {0, 1, -1, INT32_MIN, INT32_MAX};
  const json doc = {{"name", "Kestrune \xC3\xA9p\xC3\xA9"},
                    {"list", {1, 2.5, "three", nullptr, true}},
                    {"nested", {{"a", {{"b", {}}}}}}};
  {
    // The enclosing block closes this store before the file is opened again below.
    SaveStore store = OpenExpecting(SaveOpenStatus::Created);
    for (std::size_t i = 0; i < std::size(ints); ++i) {
      // A first value under the same key makes the next save an overwrite rather than an insert.
      ASSERT_TRUE(store.SaveInt("int" + std::to_string(i), 12345));
      ASSERT_TRUE(store.SaveInt("int" + std::to_string(i), ints[i]));  // replaces
    }
    ASSERT_TRUE(SaveJson(store, "doc", doc));
  }
  SaveStore store = OpenExpecting(SaveOpenStatus::Opened);
  for (std::size_t i = 0; i < std::size(ints); ++i) {
    // The default 7 is not among the stored values, so a load that falls back cannot pass by
    // accident.
    EXPECT_EQ(store.LoadInt("int" + std::to_string(i), 7), ints[i]);
  }
  ASSERT_TRUE(LoadJson(store, "doc").has_value());
  EXPECT_EQ(*LoadJson(store, "doc"), doc);
  EXPECT_TRUE(store.CheckIntegrity());
}

TEST_F(SaveStoreTest, MissingOrMistypedKeysGiveTheDefaults) {
  // Captures from here on; the missing keys must add nothing, and the count at the end covers the
  // mistyped values alone.
  LogCapture log(LogLevel::Warn);
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  store.RegisterAdapter(SwordAdapter{});
  EXPECT_FALSE(store.HasKey("current_lvl"));
  EXPECT_EQ(store.LoadInt("current_lvl", 1), 1);
  EXPECT_FALSE(LoadJson(store, "Inventory").has_value());

  // Bought differs from the default CanBuy, so a failed load that reset the sword would be
  // noticed.
  Sword sword{"first", Own::Bought};
  std::vector<Sword*> list{&sword};
  EXPECT_FALSE(store.LoadInto("Weapon", sword));
  EXPECT_FALSE(store.LoadListInto("Weapons", list));
  EXPECT_EQ(sword.state, Own::Bought);
  EXPECT_TRUE(log.lines.empty()) << "a missing key is not worth a log line";

  // A value that is not a 32-bit int falls back too, and says so.
  const json wrong[] = {"12", 1.5, std::int64_t{1} << 40, json::array(), nullptr};
  // 1 << 40 is 1099511627776, far above the 32-bit limit of 2147483647, and 1.5 is a number but no
  // integer. The same key is overwritten in each pass.
  for (const json& value : wrong) {
    ASSERT_TRUE(SaveJson(store, "current_lvl", value));
    EXPECT_EQ(store.LoadInt("current_lvl", 1), 1) << value.dump();
  }
  // One line for each of the five refused values.
  EXPECT_EQ(log.lines.size(), std::size(wrong));
}

// The second run uses different objects, so the purse's reference must come back through the list
// position and not through an address.
TEST_F(SaveStoreTest, RecordsAndListsLoadIntoTheObjectsAtTheSamePosition) {
  std::vector<Sword> swords{{"katana", Own::Bought}, {"sabre", Own::Equiped}, {"axe"}};
  std::vector<Sword*> list{&swords[0], &swords[1], &swords[2]};
  Purse purse{2300, &swords[1]};
  {
    SaveStore store = OpenExpecting(SaveOpenStatus::Created);
    store.RegisterAdapter(SwordAdapter{});
    store.RegisterAdapter(PurseAdapter{&list});
    ASSERT_TRUE(store.Save("Weapons", list));
    ASSERT_TRUE(store.Save("Inventory", purse));
  }

  // A new run: fresh assets at their authored defaults, then the load.
  std::vector<Sword> fresh{{"katana"}, {"sabre"}, {"axe", Own::Bought}};
  // The sword objects are new but stand in the same order. That order is what ties stored entry 1
  // to the sabre.
  std::vector<Sword*> freshList{&fresh[0], &fresh[1], &fresh[2]};
  Purse freshPurse;
  SaveStore store = OpenExpecting(SaveOpenStatus::Opened);
  store.RegisterAdapter(SwordAdapter{});
  // This adapter must get the new list: the stored index 1 then resolves to &fresh[1], not to a
  // sword of the first run.
  store.RegisterAdapter(PurseAdapter{&freshList});
  EXPECT_EQ(*LoadJson(store, "Weapons"), json::parse(R"([{"state":1},{"state":2},{"state":0}])"));
  ASSERT_TRUE(store.LoadListInto("Weapons", freshList));
  ASSERT_TRUE(store.LoadInto("Inventory", freshPurse));
  EXPECT_EQ(fresh[0].state, Own::Bought);
  EXPECT_EQ(fresh[1].state, Own::Equiped);
  // The axe starts as Bought here, so CanBuy shows that a stored default value is written over the
  // object's own.
  EXPECT_EQ(fresh[2].state, Own::CanBuy);
  EXPECT_EQ(freshPurse.coins, 2300);
  EXPECT_EQ(freshPurse.currentWeapon, &fresh[1]);
  EXPECT_EQ(fresh[1].title, "sabre") << "only the saved property is read";
}

TEST_F(SaveStoreTest, UnknownAndMistypedPropertiesAreSkipped) {
  std::vector<Sword> swords(2);
  std::vector<Sword*> list{&swords[0], &swords[1]};
  Purse purse;
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  store.RegisterAdapter(SwordAdapter{});
  store.RegisterAdapter(PurseAdapter{&list});
  // The first entry mixes unknown properties with a good state, the second has a state of the
  // wrong type. Both must leave the list load as a whole successful.
  ASSERT_TRUE(SaveJson(store, "Weapons", json::parse(R"([
      {"sparkle": true, "state": 2, "colour": [1, 0, 0, 1]},
      {"state": "Bought"}])")));
  ASSERT_TRUE(
      SaveJson(store, "Inventory",
               json::parse(R"({"future": {"x": 1}, "coins": 40, "currentWeapon": 1, "gems": 3})")));
  ASSERT_TRUE(store.LoadListInto("Weapons", list));
  ASSERT_TRUE(store.LoadInto("Inventory", purse));
  EXPECT_EQ(swords[0].state, Own::Equiped);
  // "Bought" is a string where a number is expected, so the sword keeps its default.
  EXPECT_EQ(swords[1].state, Own::CanBuy);
  EXPECT_EQ(purse.coins, 40);
  EXPECT_EQ(purse.currentWeapon, &swords[1]);
}

// A value is taken if its JSON type matches the target and it lies in the target's range; integers
// also widen to double, but whole-valued floats do not become ints.
TEST(ReadValue, TakesOnlyValuesOfTheRightTypeThatFit) {
  // The target is passed by value and serves to pick the type; the refused target's contents are
  // checked separately at the end.
  auto reads = [](const char* text, auto out) { return ReadValue(json::parse(text), out); };
  EXPECT_TRUE(reads("2", Own{}));
  EXPECT_TRUE(reads("-5", int{}));
  EXPECT_FALSE(reads("-1", std::size_t{}));
  // The largest uint8_t is 255, and the next line uses INT32_MAX + 1.
  EXPECT_FALSE(reads("300", std::uint8_t{}));
  EXPECT_FALSE(reads("2147483648", std::int32_t{}));
  // This is 2^64 - 1, the largest unsigned 64-bit value, which the signed type below cannot hold.
  EXPECT_TRUE(reads("18446744073709551615", std::uint64_t{}));
  EXPECT_FALSE(reads("18446744073709551615", std::int64_t{}));
  EXPECT_FALSE(reads("1.0", int{}));
  EXPECT_FALSE(reads("true", int{}));
  EXPECT_FALSE(reads("1", bool{}));
  EXPECT_TRUE(reads("3", double{}));
  EXPECT_FALSE(reads("\"3\"", double{}));
  EXPECT_FALSE(reads("3", std::string{}));
  int kept = 9;
  EXPECT_FALSE(ReadValue(json("nine"), kept));
  EXPECT_EQ(kept, 9) << "a refused value leaves the field as it was";
}

TEST_F(SaveStoreTest, ListLengthsThatDifferLeaveTheRestAlone) {
  struct Case {
    const char* name;
    std::vector<int> stored;
    std::vector<Own> before;
    std::vector<Own> after;
  };
  // Entries pair up by position as far as the shorter list goes. With 2, 1, 1 stored and two
  // swords, the third value is dropped; with 1, 2 stored and four swords, the last two stay CanBuy
  // and Bought.
  const Case cases[] = {
      {"more stored than in the game",
       {2, 1, 1},
       {Own::CanBuy, Own::CanBuy},
       {Own::Equiped, Own::Bought}},
      {"swords added to the game",
       {1, 2},
       {Own::CanBuy, Own::CanBuy, Own::CanBuy, Own::Bought},
       {Own::Bought, Own::Equiped, Own::CanBuy, Own::Bought}},
      {"empty list stored", {}, {Own::Bought}, {Own::Bought}},
  };
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  store.RegisterAdapter(SwordAdapter{});
  for (const Case& c : cases) {
    json stored = json::array();
    for (int s : c.stored) stored.push_back({{"state", s}});
    ASSERT_TRUE(SaveJson(store, "Weapons", stored));
    std::vector<Sword> swords;
    for (Own o : c.before) swords.push_back({"", o});
    std::vector<Sword*> list;
    // Pointers are taken after the vector is complete, because push_back may move the swords while
    // it grows.
    for (Sword& s : swords) list.push_back(&s);
    EXPECT_TRUE(store.LoadListInto("Weapons", list)) << c.name;
    for (std::size_t i = 0; i < swords.size(); ++i) {
      EXPECT_EQ(swords[i].state, c.after[i]) << c.name << ", entry " << i;
    }
  }
}

// The adapter throws on the second entry. The load reports failure, yet the first entry keeps what
// was read into it: a load is not undone.
TEST_F(SaveStoreTest, BadStoredValuesAreLoggedAndDoNotThrow) {
  LogCapture log(LogLevel::Warn);
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  store.RegisterAdapter(StrictCounterAdapter{});
  Counter a, b;
  std::vector<Counter*> list{&a, &b};
  ASSERT_TRUE(SaveJson(store, "counters", json::parse(R"([{"n": 4}, {"n": "four"}])")));
  EXPECT_FALSE(store.LoadListInto("counters", list));
  EXPECT_EQ(a.n, 4);
  EXPECT_EQ(b.n, -1);
  ASSERT_TRUE(SaveJson(store, "counters", json::object()));
  EXPECT_FALSE(store.LoadListInto("counters", list)) << "an object is not a list";
  // One line per failed load: the entry with the wrong type, then the object in place of a list.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SaveStoreTest, UpdateJsonAndPrefixesUseTheKeyAsGiven) {
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  // Builds an updater that receives the old value, or nothing if the key is missing, and returns
  // the value to store. Appending 1 starts a new array; appending 2 then gives [1, 2].
  auto append = [](int v) {
    return [v](std::optional<json> old) {
      json list = old ? *old : json::array();
      list.push_back(v);
      return list;
    };
  };
  ASSERT_TRUE(UpdateJson(store, "device.list", append(1)));
  ASSERT_TRUE(UpdateJson(store, "device.list", append(2)));
  EXPECT_EQ(*LoadJson(store, "device.list"), json({1, 2}));
  // Keys are bound, never spliced into SQL, and '%' or '_' are not wildcards.
  const std::string odd[] = {"device.%", "device_x", "it's \"quoted\"; DROP TABLE kv; --"};
  for (const std::string& key : odd) ASSERT_TRUE(store.SaveInt(key, 3));
  // The quoted key and "device_x" do not start with "device." and stay out. '%' sorts before 'l',
  // which gives the expected order.
  EXPECT_EQ(store.KeysWithPrefix("device."), (std::vector<std::string>{"device.%", "device.list"}));
  EXPECT_EQ(store.LoadInt(odd[2], 0), 3);
  // Taken as a pattern this key would also match "device.list", so the check two lines down would
  // fail.
  ASSERT_TRUE(store.Remove("device.%"));
  EXPECT_FALSE(store.HasKey("device.%"));
  EXPECT_TRUE(store.HasKey("device.list"));
}

// Two stores stay open on one file at the same time.
TEST_F(SaveStoreTest, ASecondOpenSeesTheFirstOnesWrites) {
  { ASSERT_TRUE(OpenExpecting(SaveOpenStatus::Created).SaveInt("coins", 10)); }
  SaveStore first = OpenExpecting(SaveOpenStatus::Opened);
  SaveStore second = OpenExpecting(SaveOpenStatus::Opened);
  EXPECT_EQ(second.LoadInt("coins", 0), 10);
  ASSERT_TRUE(first.SaveInt("coins", 20));
  // The second store has already read 10 for this key, so 20 shows that it reads again and holds
  // no stale copy.
  EXPECT_EQ(second.LoadInt("coins", 0), 20);
}

// A file of zero bytes counts as new, not as damaged, so nothing is moved aside.
TEST_F(SaveStoreTest, AnEmptyFileBecomesAFreshStore) {
  WriteBytes(file_, "");
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  ASSERT_TRUE(store.SaveInt("a", 1));
  EXPECT_FALSE(fs::exists(dir_ / "save.db.corrupt-1"));
}

// A store file with `keys` keys whose values span pages and overflow pages.
static void FillStore(const fs::path& file, int keys) {
  // With 120 keys the strings grow from 300 to 300 + 119 * 13 = 1847 characters. The store closes
  // on return, so the caller can read the finished file.
  SaveStore store = SaveStore::Open(file).store;
  for (int i = 0; i < keys; ++i) {
    ASSERT_TRUE(SaveJson(store, "key" + std::to_string(i), std::string(300 + i * 13, 'x')));
  }
}

TEST_F(SaveStoreTest, DamagedStoresAreMovedAsideOnceAndAFreshStoreWorks) {
  // Contents of each kind of damaged store: its header still says it is ours.
  FillStore(dir_ / "good.db", 120);
  std::string good = ReadBytes(dir_ / "good.db");
  // The damage below is laid out in pages of 4096 bytes; this makes sure there are enough pages to
  // cut and scribble on.
  ASSERT_GT(good.size(), 4096u * 8);
  // Keeps three whole pages, fewer than the file had.
  std::string truncated = good.substr(0, 4096 * 3);
  std::string scribbled = good;
  // Starts at the third page and changes one byte in 97, so the header and the first two pages
  // stay intact.
  for (std::size_t i = 4096 * 2; i < scribbled.size(); i += 97) scribbled[i] = '\x55';
  std::string schemaless = good;
  // An SQLite header takes the first 100 bytes. Wiping the rest of the page removes the schema but
  // keeps the marks by which the file is recognised.
  for (std::size_t i = 100; i < 4096; ++i) schemaless[i] = '\0';
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated store", truncated},
      {"pages scribbled over", scribbled},
      {"first page wiped past the header", schemaless},
  };
  // The rounds share one folder and one path, so the files moved aside pile up as corrupt-1,
  // corrupt-2 and corrupt-3.
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.name);
    WriteBytes(file_, c.bytes);
    // Damage is no ground for refusal: the file is still recognised as a store, so Open may move
    // it aside.
    EXPECT_EQ(RefuseSavePath(file_), std::nullopt);
    LogCapture log(LogLevel::Warn);
    SaveOpenResult opened = SaveStore::Open(file_);
    ASSERT_EQ(opened.status, SaveOpenStatus::MovedAside);
    // Earlier broken files keep their names; this one gets the next free number.
    fs::path expected = dir_ / ("save.db.corrupt-" + std::to_string(n + 1));
    EXPECT_EQ(opened.movedAsideTo, expected);
    EXPECT_EQ(ReadBytes(expected), c.bytes);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(expected.string()), std::string::npos) << log.lines[0];

    EXPECT_FALSE(opened.store.HasKey("key3"));
    EXPECT_EQ(opened.store.LoadInt("current_lvl", 1), 1);
    ASSERT_TRUE(opened.store.SaveInt("current_lvl", 4));
    // Assigning the new result also replaces the store from the first open. Opened here means that
    // the fresh file is a valid store and is not moved aside again.
    opened = SaveStore::Open(file_);
    EXPECT_EQ(opened.status, SaveOpenStatus::Opened);
    EXPECT_EQ(opened.store.LoadInt("current_lvl", 1), 4);
    // Still the one line from the move; the second open adds none.
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

// --save once renamed whatever it was given and made a store there: a document, a device.
TEST_F(SaveStoreTest, PathsThatAreNotOurStoresAreRefusedAndLeftAlone) {
  KESTRUNE_SKIP_WITHOUT_SPECIAL_FILES();
  // A fixed seed gives the same noise in each run.
  std::mt19937 rng(7);
  std::string random(20000, '\0');
  for (char& c : random) c = static_cast<char>(rng());
  // Makes a database directly through SQLite, without the store's own marks, and closes it before
  // the path is used.
  auto sqliteFile = [&](const char* name, const char* sql) {
    fs::path path = dir_ / name;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
  };
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = dir_ / "folder";
  fs::create_directory(folder);
  const fs::path text = dir_ / "notes.txt";
  WriteBytes(text, "{\"current_lvl\": 3}\nthis is not a database\n");
  const fs::path noise = dir_ / "noise.bin";
  WriteBytes(noise, random);
  const struct {
    const char* name;
    fs::path path;
    const char* why;
  } cases[] = {
      {"a FIFO", fifo, "not a regular file"},
      {"a folder", folder, "not a regular file"},
      {"a text file", text, "not an SQLite database"},
      {"random bytes", noise, "not an SQLite database"},
      {"another program's database",
       sqliteFile("scores.db", "CREATE TABLE scores (name TEXT, points INT)"),
       "without the game's tables"},
      {"a database with another application id",
       sqliteFile("app.db", "PRAGMA application_id=7; CREATE TABLE kv (key TEXT, value TEXT)"),
       "another program's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bytes are compared for regular files alone; opening a FIFO to read would block until a
    // writer came.
    const bool isFile = fs::is_regular_file(c.path);
    const std::string before = isFile ? ReadBytes(c.path) : std::string();
    std::optional<std::string> refused = RefuseSavePath(c.path);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(c.why), std::string::npos) << *refused;
    LogCapture log(LogLevel::Warn);
    SaveOpenResult opened = SaveStore::Open(c.path);
    EXPECT_EQ(opened.status, SaveOpenStatus::Refused);
    EXPECT_EQ(log.lines.size(), 1u);
    // A refused path still yields a store that works for this run. The byte comparison below shows
    // that its writes do not reach the refused file.
    ASSERT_TRUE(opened.store.SaveInt("coins", 5));
    EXPECT_EQ(opened.store.LoadInt("coins", 0), 5);
    fs::path aside = c.path;
    aside += ".corrupt-1";
    EXPECT_FALSE(fs::exists(aside));
    if (isFile) {
      EXPECT_EQ(ReadBytes(c.path), before);
    }
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_directory(folder));
  // A missing path, an empty file and an empty database may all become a store.
  EXPECT_EQ(RefuseSavePath(dir_ / "new.db"), std::nullopt);
  WriteBytes(dir_ / "empty.db", "");
  EXPECT_EQ(RefuseSavePath(dir_ / "empty.db"), std::nullopt);
  EXPECT_EQ(RefuseSavePath(sqliteFile("blank.db", "")), std::nullopt);
}

// The parent in this path is a regular file, so no file can be created under it. The store works
// without one and reports an empty path.
TEST_F(SaveStoreTest, AStoreThatCannotBeMadeLivesInMemory) {
  LogCapture log(LogLevel::Warn);
  WriteBytes(dir_ / "file", "a file, not a folder");
  SaveOpenResult opened = SaveStore::Open(dir_ / "file" / "save.db");
  EXPECT_EQ(opened.status, SaveOpenStatus::InMemory);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(opened.store.File().empty());
  ASSERT_TRUE(opened.store.SaveInt("coins", 5));
  EXPECT_EQ(opened.store.LoadInt("coins", 0), 5);
}

TEST_F(SaveStoreTest, AKilledWriterLeavesTheOldOrTheNewValue) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  // The whole record follows from i, so a mixture of two writes cannot equal record(i). The 6000
  // characters make it larger than a 4096-byte page.
  auto record = [](int i) { return json{{"i", i}, {"pad", std::string(6000, 'a' + i % 26)}}; };
  {
    // Closed before the fork below, since an SQLite connection must not be carried into a child
    // process.
    SaveStore created = OpenExpecting(SaveOpenStatus::Created);
    ASSERT_TRUE(SaveJson(created, "record", record(0)));
  }
  for (int round = 0; round < 5; ++round) {
    // Rounds start 100000 apart and write at most 90000 values, so a counter left from an earlier
    // round is too small to pass.
    const int first = (round + 1) * 100000;
    // Kill after a different number of commits each round, at some point inside a write.
    const int commits = 3 + round * 5;
    // The rounds wait for 3, 8, 13, 18 and 23 commits, then 0 to 548 microseconds more. The lambda
    // runs in the child, which opens its own store.
    const int seen = testing::KillWriterAfter(commits, 137 * round, [&](const auto& committed) {
      SaveStore store = SaveStore::Open(file_).store;
      for (int i = first; i < first + 90000; ++i) {
        SaveJson(store, "record", record(i));
        store.SaveInt("counter", i);
        // Reports after both writes, so a counted unit means that record i and counter i have been
        // saved.
        if (!committed()) break;
      }
    });
    ASSERT_EQ(seen, commits) << "the writer died on its own";

    LogCapture log(LogLevel::Warn);
    SaveStore store = OpenExpecting(SaveOpenStatus::Opened);
    EXPECT_TRUE(store.CheckIntegrity());
    int counter = store.LoadInt("counter", -1);
    // The n-th reported unit stored first + n - 1. In round 0, three commits from 100000 mean that
    // the counter is at least 100002; the child may have got further before the kill.
    EXPECT_GE(counter, first + commits - 1) << "a commit that returned was lost";
    auto stored = LoadJson(store, "record");
    ASSERT_TRUE(stored.has_value());
    int i = (*stored)["i"].get<int>();
    // The record is written just before the counter, so it is the counter's or the next one.
    EXPECT_TRUE(i == counter || i == counter + 1) << i << " vs " << counter;
    EXPECT_EQ(*stored, record(i));
    EXPECT_TRUE(log.lines.empty());
  }
}

// A save of several keys in separate writes left the new level with the old coins after some
// kills; SaveAll is one transaction, so the keys always agree.
TEST_F(SaveStoreTest, AKillDuringASaveOfSeveralKeysLeavesAllOldOrAllNew) {
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
  { ASSERT_TRUE(OpenExpecting(SaveOpenStatus::Created).SaveInt("level", 0)); }
  // The three entries carry the same number, so any mix of two saves shows as a disagreement.
  auto entries = [](int i) {
    return std::vector<SaveEntry>{
        {"level", i},
        {"swords", ToRecord(json::array({i, i, i}))},
        {"coins", ToRecord(json{{"coins", i}, {"pad", std::string(5000, 'c')}})}};
  };
  std::mt19937 random(18);
  for (int round = 0; round < 8; ++round) {
    // Waits for two saves and then up to 2999 microseconds more; the seeded generator repeats the
    // same delays in each run.
    testing::KillWriterAfter(2, random() % 3000, [&](const auto& committed) {
      SaveStore store = SaveStore::Open(file_).store;
      for (int i = 1; i < 100000; ++i) {
        store.SaveAll(entries(i));
        if (!committed()) break;
      }
    });

    SaveStore store = OpenExpecting(SaveOpenStatus::Opened);
    const int level = store.LoadInt("level", -1);
    // The writer counts from 1, so after two reported saves the level is at least 2.
    ASSERT_GE(level, 2);
    EXPECT_EQ(LoadJson(store, "swords"), json::array({level, level, level}));
    EXPECT_EQ((*LoadJson(store, "coins"))["coins"], level);
  }
}

// A save of several keys that fails part-way is rolled back: the keys written before the
// failing one keep their old values, and the store takes the next save.
TEST_F(SaveStoreTest, ASaveOfSeveralKeysThatFailsPartWayChangesNone) {
  {
    SaveStore store = OpenExpecting(SaveOpenStatus::Created);
    ASSERT_TRUE(store.SaveAll(
        std::vector<SaveEntry>{{"level", 1}, {"swords", ToRecord(json::array({0}))}}));
  }
  // The file refuses any new value for "coins", the last key of the save.
  sqlite3* db = nullptr;
  // A second, direct connection adds a trigger. It is stored in the file, so the store opened
  // below meets it too.
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse_coins BEFORE INSERT ON kv WHEN NEW.key = 'coins' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  SaveStore store = OpenExpecting(SaveOpenStatus::Opened);
  LogCapture log(LogLevel::Warn);
  EXPECT_FALSE(store.SaveAll(std::vector<SaveEntry>{
      {"level", 2}, {"swords", ToRecord(json::array({1}))}, {"coins", 300}}));
  EXPECT_EQ(log.lines.size(), 1u);
  // "level" comes first in the save and "coins" fails last, so the old 1 here means that the
  // earlier write was rolled back.
  EXPECT_EQ(store.LoadInt("level", -1), 1);
  EXPECT_EQ(LoadJson(store, "swords"), json::array({0}));
  EXPECT_FALSE(store.HasKey("coins"));
  // Nothing of it is left pending for a later write to commit.
  EXPECT_TRUE(store.SaveInt("level", 3));
  // Reads through another connection, which sees committed data alone; the successful save of
  // "level" must not have carried the failed "swords" along.
  EXPECT_EQ(LoadJson(SaveStore::Open(file_).store, "swords"), json::array({0}));
  EXPECT_EQ(store.LoadInt("level", -1), 3);
}

TEST_F(SaveStoreTest, OneProcessOpensAFileOnceAndSharesIt) {
  std::shared_ptr<SaveStore> first = SharedSaveStore(file_);
  // The path is spelled differently but leads to the same file, so the same store must come back.
  EXPECT_EQ(SharedSaveStore(dir_ / "." / "save.db"), first);
  EXPECT_NE(SharedSaveStore(dir_ / "other.db"), first);
  std::weak_ptr<SaveStore> gone = first;
  // Drops the last strong reference. If the sharing code held one of its own, the weak pointer
  // would not expire.
  first.reset();
  EXPECT_TRUE(gone.expired()) << "the store closes with its last user";
}

TEST_F(SaveStoreTest, DefaultPathFollowsTheDataFolderRules) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointers from getenv; afterwards those pointers tell
  // only whether a variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("HOME", (dir_ / "home").c_str(), 1);
  // A named string, because the table below keeps a pointer to its characters.
  const std::string xdgFolder = (dir_ / "xdg").string();
  struct Case {
    const char* xdg;
    fs::path expected;
  };
  // An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME; an absolute
  // one is used as it is.
  const Case cases[] = {
      {nullptr, dir_ / "home/.local/share/kestrune/save.db"},
      {"", dir_ / "home/.local/share/kestrune/save.db"},
      {"relative/data", dir_ / "home/.local/share/kestrune/save.db"},
      {xdgFolder.c_str(), dir_ / "xdg/kestrune/save.db"},
  };
  for (const Case& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    fs::path path = DefaultSavePath();
    // The checks in this loop are EXPECTs, so a failure does not skip restoring the environment
    // below.
    EXPECT_EQ(path, c.expected) << (c.xdg ? c.xdg : "unset");
    // Asking for the path also creates its folder.
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
  }
  // An unset variable is removed again rather than set to an empty string.
  if (oldXdg) {
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(SaveStoreTest, UsingATypeWithoutAnAdapterIsAProgrammerError) {
#ifdef GTEST_HAS_DEATH_TEST
  // This style starts the test program anew for the dying statement instead of only forking, which
  // is more reliable if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SaveStore store = OpenExpecting(SaveOpenStatus::Created);
  // The process must end and its error output must contain this text; a plain false result would
  // not pass.
  EXPECT_DEATH(store.Save("x", Unregistered{}), "no adapter registered");
#else
  KESTRUNE_SKIP_WITHOUT_PROCESSES();
#endif
}

}  // namespace
}  // namespace engine
