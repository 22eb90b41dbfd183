#include "platform/save/save_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/save/save_json.h"

// Journal: rollback journal (DELETE) with synchronous=FULL. The game writes a handful of keys
// on pause, resume, quit and a win, so a few fsyncs per write cost nothing, and in return a
// write that returned is on disk even after a power cut (WAL with NORMAL may drop the last
// commits then). The store is also a single file at rest, with no -wal/-shm beside it, which
// keeps moving a broken store aside simple. A killed process leaves a hot journal that SQLite
// rolls back at the next open, so readers see the old or the new state, never a torn one.

namespace engine {
namespace fs = std::filesystem;

namespace {

// 'KSTR' in the file header, so a foreign SQLite file is told apart from ours.
constexpr int kApplicationId = 0x4B535452;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps beside the database; they travel with it when it is moved aside.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

void Warn(const std::string& line) { LogWarn("save: " + line); }

struct Stmt {
  sqlite3_stmt* stmt = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
  }
  ~Stmt() { sqlite3_finalize(stmt); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  explicit operator bool() const { return stmt != nullptr; }
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(stmt); }
  std::string ColumnText(int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, sqlite3_column_bytes(stmt, column)) : std::string();
  }
};

std::string ErrorText(sqlite3* db) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string("out of memory");
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a statement that yields one value and returns it as text; rc tells how it went.
std::string QueryText(sqlite3* db, const char* sql, int& rc) {
  Stmt s(db, sql);
  if (!s) {
    rc = sqlite3_errcode(db);
    return {};
  }
  rc = s.Step();
  if (rc == SQLITE_ROW) {
    rc = SQLITE_OK;
    return s.ColumnText(0);
  }
  return {};
}

int QueryInt(sqlite3* db, const char* sql, int& rc) {
  Stmt s(db, sql);
  if (!s) {
    rc = sqlite3_errcode(db);
    return 0;
  }
  rc = s.Step();
  if (rc != SQLITE_ROW) return 0;
  rc = SQLITE_OK;
  return sqlite3_column_int(s.stmt, 0);
}

bool IsCorruptionCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool ConfigureConnection(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return Exec(db, "PRAGMA synchronous=FULL") && Exec(db, "PRAGMA trusted_schema=OFF");
}

bool CreateSchema(sqlite3* db) {
  // application_id and user_version live in the header and commit with the table.
  std::string sql =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL,"
      " value TEXT NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id=" +
      std::to_string(kApplicationId) +
      ";"
      "PRAGMA user_version=" +
      std::to_string(kSchemaVersion) +
      ";"
      "COMMIT;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Exec(db, "ROLLBACK");
  return false;
}

enum class Probe { Ok, Empty, Corrupt, Unavailable };

struct ProbeResult {
  Probe kind = Probe::Ok;
  std::string reason;
};

ProbeResult Classify(int rc, sqlite3* db, const char* what) {
  std::string reason = std::string(what) + ": " + ErrorText(db);
  return {IsCorruptionCode(rc) ? Probe::Corrupt : Probe::Unavailable, reason};
}

// Checks an existing file cheaply but fully enough that garbage is found here, not at the
// first read: the header (journal_mode reads it), the b-trees (quick_check) and our schema.
ProbeResult ProbeExisting(sqlite3* db) {
  int rc = SQLITE_OK;
  QueryText(db, "PRAGMA journal_mode=DELETE", rc);
  if (rc != SQLITE_OK) return Classify(rc, db, "reading the header");
  std::string check = QueryText(db, "PRAGMA quick_check(1)", rc);
  if (rc != SQLITE_OK) return Classify(rc, db, "checking the file");
  if (check != "ok") return {Probe::Corrupt, "check failed: " + check};

  int appId = QueryInt(db, "PRAGMA application_id", rc);
  if (rc != SQLITE_OK) return Classify(rc, db, "reading the header");
  int version = QueryInt(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return Classify(rc, db, "reading the header");
  int tables = QueryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
  if (rc != SQLITE_OK) return Classify(rc, db, "reading the schema");

  if (appId == 0 && tables == 0) return {Probe::Empty, {}};
  if (appId != kApplicationId) {
    return {Probe::Corrupt, "not a save store (application id " + std::to_string(appId) + ")"};
  }
  if (version < 1 || version > kSchemaVersion) {
    return {Probe::Corrupt, "unknown schema version " + std::to_string(version)};
  }
  Stmt columns(db, "SELECT name, type FROM pragma_table_info('kv') ORDER BY cid");
  std::string layout;
  while (columns && columns.Step() == SQLITE_ROW) {
    layout += columns.ColumnText(0) + " " + columns.ColumnText(1) + ";";
  }
  if (layout != "key TEXT;value TEXT;") return {Probe::Corrupt, "wrong schema"};
  return {Probe::Ok, {}};
}

constexpr char kSqliteMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
constexpr std::size_t kHeaderBytes = 100;
constexpr std::size_t kApplicationIdOffset = 68;

enum class Owner { Ours, NoTables, Foreign };

// Whose file this is, from its header alone (a damaged store still has its header): ours
// carries our application id, a fresh SQLite file has none and no tables yet.
Owner OwnerOf(const fs::path& file, std::string& why) {
  std::string header;
  {
    std::ifstream in(file, std::ios::binary);
    header.resize(kHeaderBytes);
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  }
  if (header.size() < kHeaderBytes ||
      header.compare(0, sizeof kSqliteMagic, std::string(kSqliteMagic, sizeof kSqliteMagic)) != 0) {
    why = "not a save store (not an SQLite database)";
    return Owner::Foreign;
  }
  std::uint32_t appId = 0;
  for (std::size_t i = 0; i < 4; ++i)
    appId = appId << 8 | static_cast<unsigned char>(header[kApplicationIdOffset + i]);
  if (appId == static_cast<std::uint32_t>(kApplicationId)) return Owner::Ours;
  if (appId != 0) {
    why = "not a save store (another program's SQLite database)";
    return Owner::Foreign;
  }
  // No application id: only an empty database may become ours. Read-only, so nothing changes.
  sqlite3* db = nullptr;
  int tables = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    int rc = SQLITE_OK;
    tables = QueryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) tables = -1;
  }
  sqlite3_close(db);
  if (tables == 0) return Owner::NoTables;
  why = "not a save store (an SQLite database without the game's tables)";
  return Owner::Foreign;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

void RemoveSidecars(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : kSidecars) fs::remove(WithSuffix(file, suffix), ec);
}

// Renames file (and its sidecars) to the first free "<file>.corrupt-<n>"; earlier ones stay.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    fs::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
    if (fs::exists(target, ec) || fs::exists(WithSuffix(target, "-journal"), ec)) continue;
    fs::rename(file, target, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    for (const char* suffix : kSidecars) {
      fs::path side = WithSuffix(file, suffix);
      if (fs::exists(side, ec)) fs::rename(side, WithSuffix(target, suffix), ec);
    }
    return target;
  }
  error = "no free name";
  return std::nullopt;
}

sqlite3* OpenFresh(const fs::path& file, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  // Whatever journal sits beside a missing or empty store belongs to no data we keep.
  RemoveSidecars(file);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK && ConfigureConnection(db) && Exec(db, "PRAGMA journal_mode=DELETE") &&
      CreateSchema(db)) {
    return db;
  }
  error = ErrorText(db);
  sqlite3_close(db);
  return nullptr;
}

sqlite3* OpenInMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK || !ConfigureConnection(db) || !CreateSchema(db)) {
    // Only out of memory gets here; nothing sensible is left to do.
    std::fprintf(stderr, "save: cannot create an in-memory store\n");
    std::abort();
  }
  return db;
}

}  // namespace

struct SaveStore::Impl {
  sqlite3* db = nullptr;
  fs::path file;

  Impl(sqlite3* handle, fs::path path) : db(handle), file(std::move(path)) {}
  ~Impl() { sqlite3_close(db); }

  // One write transaction around `body`; rolled back when body or the commit fails.
  template <class Body>
  bool Write(std::string_view key, Body&& body) {
    if (!Exec(db, "BEGIN IMMEDIATE")) {
      Warn("cannot write \"" + std::string(key) + "\": " + ErrorText(db));
      return false;
    }
    bool ok = false;
    try {
      ok = body();
    } catch (...) {
      Exec(db, "ROLLBACK");
      throw;
    }
    if (!ok || !Exec(db, "COMMIT")) {
      Warn("cannot write \"" + std::string(key) + "\": " + ErrorText(db));
      Exec(db, "ROLLBACK");
      return false;
    }
    return true;
  }

  bool Put(std::string_view key, const nlohmann::json& value) {
    // Replace bad UTF-8 rather than throw: a save must not fail on a player-typed name.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Stmt s(db,
           "INSERT INTO kv (key, value) VALUES (?1, ?2) "
           "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!s) return false;
    s.BindText(1, key);
    s.BindText(2, text);
    return s.Step() == SQLITE_DONE;
  }

  // nullopt for a missing key; a value that is not JSON is logged and reads as missing.
  std::optional<nlohmann::json> Get(std::string_view key) const {
    Stmt s(db, "SELECT value FROM kv WHERE key = ?1");
    if (!s) {
      Warn("cannot read \"" + std::string(key) + "\": " + ErrorText(db));
      return std::nullopt;
    }
    s.BindText(1, key);
    int rc = s.Step();
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
      Warn("cannot read \"" + std::string(key) + "\": " + ErrorText(db));
      return std::nullopt;
    }
    JsonTextError bad;
    auto parsed = ParseJsonText(s.ColumnText(0), bad);
    if (!parsed) {
      Warn("value under \"" + std::string(key) + "\" is not readable JSON (" + bad.expected +
           "); ignored");
      return std::nullopt;
    }
    return parsed;
  }
};

SaveStore::SaveStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SaveStore::SaveStore(SaveStore&&) noexcept = default;
SaveStore& SaveStore::operator=(SaveStore&&) noexcept = default;
SaveStore::~SaveStore() = default;

std::optional<std::string> RefuseSavePath(const fs::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return std::nullopt;  // missing: a new store is made there
  if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
  if (st.st_size == 0) return std::nullopt;
  std::string why;
  if (OwnerOf(file, why) == Owner::Foreign) return why;
  return std::nullopt;
}

SaveOpenResult SaveStore::Open(const fs::path& file) {
  auto make = [](sqlite3* db, fs::path path) {
    return SaveStore(std::make_unique<Impl>(db, std::move(path)));
  };
  auto inMemory = [&](const std::string& why) {
    Warn("cannot use " + file.string() + " (" + why + "); progress is kept in memory only");
    return SaveOpenResult{make(OpenInMemory(), {}), SaveOpenStatus::InMemory, {}};
  };

  if (std::optional<std::string> refused = RefuseSavePath(file)) {
    Warn("cannot use " + file.string() + " (" + *refused +
         "); it is left as it is and progress is kept in memory only");
    return SaveOpenResult{make(OpenInMemory(), {}), SaveOpenStatus::Refused, {}};
  }
  std::error_code ec;
  bool present = fs::exists(file, ec);
  if (present && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0) present = false;
  std::string error;
  if (!present) {
    if (sqlite3* db = OpenFresh(file, error)) {
      return {make(db, file), SaveOpenStatus::Created, {}};
    }
    return inMemory(error);
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  ProbeResult probe;
  if (rc != SQLITE_OK) {
    probe = Classify(rc, db, "opening");
  } else if (!ConfigureConnection(db)) {
    probe = Classify(sqlite3_errcode(db), db, "opening");
  } else {
    probe = ProbeExisting(db);
  }
  if (probe.kind == Probe::Ok) return {make(db, file), SaveOpenStatus::Opened, {}};
  if (probe.kind == Probe::Empty && CreateSchema(db)) {
    return {make(db, file), SaveOpenStatus::Created, {}};
  }
  sqlite3_close(db);
  if (probe.kind == Probe::Unavailable) return inMemory(probe.reason);

  auto movedTo = MoveAside(file, error);
  if (!movedTo) return inMemory(probe.reason + "; could not move it aside: " + error);
  sqlite3* fresh = OpenFresh(file, error);
  Warn("store " + file.string() + " could not be read (" + probe.reason + "); moved aside to " +
       movedTo->string() +
       (fresh ? "; starting from defaults"
              : "; no new store (" + error + "), progress kept in memory"));
  if (!fresh) return {make(OpenInMemory(), {}), SaveOpenStatus::MovedAside, *movedTo};
  return {make(fresh, file), SaveOpenStatus::MovedAside, *movedTo};
}

const fs::path& SaveStore::File() const { return impl_->file; }

bool SaveStore::HasKey(std::string_view key) const {
  Stmt s(impl_->db, "SELECT 1 FROM kv WHERE key = ?1");
  if (!s) return false;
  s.BindText(1, key);
  return s.Step() == SQLITE_ROW;
}

std::int32_t SaveStore::LoadInt(std::string_view key, std::int32_t fallback) const {
  auto stored = impl_->Get(key);
  if (!stored) return fallback;
  std::int32_t value = fallback;
  if (!ReadValue(*stored, value)) {
    Warn("value under \"" + std::string(key) + "\" is not a 32-bit int; using " +
         std::to_string(fallback));
    return fallback;
  }
  return value;
}

bool SaveStore::SaveInt(std::string_view key, std::int32_t value) {
  return SaveValue(key, SaveRecord(value));
}

std::optional<SaveRecord> SaveStore::LoadValue(std::string_view key) const {
  std::optional<nlohmann::json> stored = impl_->Get(key);
  if (!stored) return std::nullopt;
  return ToRecord(std::move(*stored));
}

bool SaveStore::SaveValue(std::string_view key, const SaveRecord& value) {
  return impl_->Write(key, [&] { return impl_->Put(key, JsonOf(value)); });
}

bool SaveStore::SaveAll(std::span<const SaveEntry> entries) {
  std::string keys;
  for (const SaveEntry& e : entries) keys += (keys.empty() ? "" : ", ") + e.key;
  return impl_->Write(keys, [&] {
    for (const SaveEntry& e : entries)
      if (!impl_->Put(e.key, JsonOf(e.value))) return false;
    return true;
  });
}

bool SaveStore::Remove(std::string_view key) {
  return impl_->Write(key, [&] {
    Stmt s(impl_->db, "DELETE FROM kv WHERE key = ?1");
    if (!s) return false;
    s.BindText(1, key);
    return s.Step() == SQLITE_DONE;
  });
}

bool SaveStore::UpdateValue(std::string_view key,
                            const std::function<SaveRecord(std::optional<SaveRecord>)>& edit) {
  return impl_->Write(key, [&] {
    std::optional<nlohmann::json> stored = impl_->Get(key);
    std::optional<SaveRecord> old;
    if (stored) old = ToRecord(std::move(*stored));
    return impl_->Put(key, JsonOf(edit(std::move(old))));
  });
}

std::optional<nlohmann::json> LoadJson(const SaveStore& store, std::string_view key) {
  std::optional<SaveRecord> stored = store.LoadValue(key);
  if (!stored) return std::nullopt;
  return JsonOf(*stored);
}

bool SaveJson(SaveStore& store, std::string_view key, const nlohmann::json& value) {
  return store.SaveValue(key, ToRecord(value));
}

bool UpdateJson(SaveStore& store, std::string_view key,
                const std::function<nlohmann::json(std::optional<nlohmann::json>)>& edit) {
  return store.UpdateValue(key, [&](std::optional<SaveRecord> old) {
    std::optional<nlohmann::json> json;
    if (old) json = JsonOf(*old);
    return ToRecord(edit(std::move(json)));
  });
}

std::vector<std::string> SaveStore::KeysWithPrefix(std::string_view prefix) const {
  std::vector<std::string> keys;
  // substr rather than LIKE: keys may hold '%' or '_'.
  Stmt s(impl_->db, "SELECT key FROM kv WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
  if (!s) return keys;
  s.BindText(1, prefix);
  while (s.Step() == SQLITE_ROW) keys.push_back(s.ColumnText(0));
  return keys;
}

bool SaveStore::CheckIntegrity() const {
  int rc = SQLITE_OK;
  return QueryText(impl_->db, "PRAGMA integrity_check(1)", rc) == "ok" && rc == SQLITE_OK;
}

void SaveStore::MissingAdapter(const char* typeName) {
  std::fprintf(stderr, "save: no adapter registered for type %s\n", typeName);
  std::abort();
}

bool SaveStore::ReadGuarded(std::string_view key, const std::function<void()>& read) const {
  try {
    read();
    return true;
  } catch (const nlohmann::json::exception& e) {
    Warn("record under \"" + std::string(key) + "\" has a bad value (" + e.what() +
         "); the rest is left as it was");
    return false;
  }
}

void SaveStore::ReportNotAList(std::string_view key) const {
  Warn("value under \"" + std::string(key) + "\" is not a list; ignored");
}

std::shared_ptr<SaveStore> SharedSaveStore(const fs::path& file) {
  static std::map<fs::path, std::weak_ptr<SaveStore>> open;
  const fs::path key = file.lexically_normal();
  if (auto it = open.find(key); it != open.end())
    if (auto store = it->second.lock()) return store;
  auto store = std::make_shared<SaveStore>(SaveStore::Open(file).store);
  open[key] = store;
  return store;
}

fs::path SavePathOrDefault(const std::string& chosen) {
  return chosen.empty() ? DefaultSavePath() : fs::path(chosen);
}

fs::path DefaultSavePath() {
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    base = fs::path(home ? home : ".") / ".local" / "share";
  }
  fs::path folder = base / "kestrune";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Warn("cannot create " + folder.string() + ": " + ec.message());
  return folder / "save.db";
}

}  // namespace engine
