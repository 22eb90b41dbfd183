#pragma once
// Key-value save store: one SQLite file, keys map to values stored as JSON text, the game's
// records go through registered type adapters (adapter.h). Main thread only. The values' JSON form
// is platform/save/save_json.h, for the engine modules and tests that need it.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/save/adapter.h"
#include "platform/save/save_record.h"

namespace engine {

/// How SaveStore::Open found the file.
enum class SaveOpenStatus {
  Opened,      ///< an existing store was opened and passed the check
  Created,     ///< there was no store (or an empty file); a fresh one was made
  MovedAside,  ///< the file could not be read; it was renamed to movedAsideTo, a fresh one made
  InMemory,    ///< no store file could be used (folder not writable, file locked); this run's
               ///< progress lives in memory only and the file was left untouched
  Refused,     ///< the path names something that is not a save store (RefuseSavePath); the
               ///< progress lives in memory only and the path was left untouched
};

/// Why `file` cannot be used as a save store, or nullopt when it can: a missing path, an empty
/// file and a store this game wrote (even a damaged one, which Open moves aside) can be; a
/// folder, a FIFO, a device, a file that is not an SQLite database and another program's
/// database cannot, and are never touched.
std::optional<std::string> RefuseSavePath(const std::filesystem::path& file);

class SaveStore;

struct SaveOpenResult;

/// One entry of a write of several keys.
struct SaveEntry {
  std::string key;
  SaveRecord value;
};

/// One SQLite file. Every write is its own transaction, committed before the call returns.
class SaveStore {
 public:
  /// Opens or creates the store at `file`. Never fails: a damaged store is moved aside
  /// (reported once in the log) and the game starts from an empty store; a path that is not a
  /// store is refused (RefuseSavePath) and the store lives in memory.
  [[nodiscard]] static SaveOpenResult Open(const std::filesystem::path& file);

  SaveStore(SaveStore&&) noexcept;
  SaveStore& operator=(SaveStore&&) noexcept;
  ~SaveStore();

  /// The file behind the store; empty when the store lives in memory.
  const std::filesystem::path& File() const;

  bool HasKey(std::string_view key) const;
  /// The 32-bit int under `key`, or `fallback` when the key is missing or holds something else.
  std::int32_t LoadInt(std::string_view key, std::int32_t fallback) const;
  /// Writes return false (with one log line) when the store refused the write, e.g. disk full.
  bool SaveInt(std::string_view key, std::int32_t value);
  std::optional<SaveRecord> LoadValue(std::string_view key) const;
  bool SaveValue(std::string_view key, const SaveRecord& value);
  /// Writes every entry in one transaction, so a crash or a kill leaves either all of them
  /// or none. Touches only the file, no adapter: a writer on another thread may call it with
  /// entries built on the main thread (one writer at a time).
  bool SaveAll(std::span<const SaveEntry> entries);
  bool Remove(std::string_view key);

  /// Read-modify-write of one key in a single transaction: `edit` gets the stored value (or
  /// nullopt) and returns the value to store. Device records append to lists this way.
  bool UpdateValue(std::string_view key,
                   const std::function<SaveRecord(std::optional<SaveRecord>)>& edit);

  /// Keys beginning with `prefix`, sorted. Keys under "device." belong to the device services.
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;

  /// Registers (or replaces) the adapter of A's record type. A derives from Adapter<T>.
  template <class A>
  void RegisterAdapter(A adapter) {
    using T = typename A::Type;
    static_assert(std::is_base_of_v<Adapter<T>, A>, "A must derive from Adapter<T>");
    adapters_[std::type_index(typeid(T))] = std::make_unique<A>(std::move(adapter));
  }
  template <class T>
  bool HasAdapter() const {
    return adapters_.count(std::type_index(typeid(T))) != 0;
  }

  /// The record T's adapter writes for `value` (for SaveAll).
  template <class T>
  SaveRecord RecordOf(const T& value) const {
    return AdapterOf<T>().Write(value);
  }
  /// A list of records as a JSON array in list order; a null entry becomes null.
  template <class T>
  SaveRecord ListOf(std::span<T* const> list) const {
    const auto& adapter = AdapterOf<std::remove_cv_t<T>>();
    SaveRecord array = SaveRecord::List();
    for (T* item : list) array.Append(item ? adapter.Write(*item) : SaveRecord());
    return array;
  }

  /// Writes one record through T's adapter.
  template <class T>
  bool Save(std::string_view key, const T& value) {
    return SaveValue(key, RecordOf(value));
  }
  /// Writes a list of records as a JSON array in list order; a null entry is written as null.
  template <class T>
  bool SaveList(std::string_view key, std::span<T* const> list) {
    return SaveValue(key, ListOf(list));
  }
  template <class T>
  bool SaveList(std::string_view key, const std::vector<T*>& list) {
    return SaveList(key, std::span<T* const>(list));
  }
  template <class T>
  bool Save(std::string_view key, const std::vector<T*>& list) {
    return SaveList(key, std::span<T* const>(list));
  }

  /// Reads the record under `key` into `value`. False when the key is missing (value as it is).
  template <class T>
  bool LoadInto(std::string_view key, T& value) const {
    const auto& adapter = AdapterOf<T>();
    auto stored = LoadValue(key);
    if (!stored) return false;
    return ReadGuarded(key, [&] { adapter.Read(*stored, value); });
  }
  /// Reads stored entry i into the object at list[i]. Stored entries past the list's end are
  /// ignored; objects past the stored entries (and null pointers) are left as they are. False
  /// when the key is missing or does not hold a list.
  template <class T>
  bool LoadListInto(std::string_view key, std::span<T* const> list) const {
    const auto& adapter = AdapterOf<T>();
    auto stored = LoadValue(key);
    if (!stored) return false;
    if (!stored->IsList()) {
      ReportNotAList(key);
      return false;
    }
    std::size_t n = std::min(stored->Size(), list.size());
    bool ok = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (list[i] == nullptr) continue;
      ok = ReadGuarded(key, [&] { adapter.Read(stored->At(i), *list[i]); }) && ok;
    }
    return ok;
  }
  template <class T>
  bool LoadListInto(std::string_view key, const std::vector<T*>& list) const {
    return LoadListInto(key, std::span<T* const>(list));
  }

  /// Full `PRAGMA integrity_check`; true when the file is sound.
  bool CheckIntegrity() const;

 private:
  struct Impl;
  explicit SaveStore(std::unique_ptr<Impl> impl);

  template <class T>
  const Adapter<T>& AdapterOf() const {
    auto it = adapters_.find(std::type_index(typeid(T)));
    if (it == adapters_.end()) MissingAdapter(typeid(T).name());
    return static_cast<const Adapter<T>&>(*it->second);
  }
  [[noreturn]] static void MissingAdapter(const char* typeName);
  bool ReadGuarded(std::string_view key, const std::function<void()>& read) const;
  void ReportNotAList(std::string_view key) const;

  std::unique_ptr<Impl> impl_;
  std::unordered_map<std::type_index, std::unique_ptr<AdapterBase>> adapters_;
};

struct SaveOpenResult {
  SaveStore store;
  SaveOpenStatus status = SaveOpenStatus::Opened;
  /// Where the unreadable file went (MovedAside only).
  std::filesystem::path movedAsideTo;
};

/// The store of `file` this process already has open, or a newly opened one (SaveStore::Open).
/// The game's progress and the device records share one store this way, so a locked or
/// damaged file is opened, waited for and reported once per run.
std::shared_ptr<SaveStore> SharedSaveStore(const std::filesystem::path& file);

/// The default store file: $XDG_DATA_HOME/kestrune/save.db, or ~/.local/share/kestrune/save.db.
/// Creates the folders; on failure logs once and still returns the path (Open then falls back
/// to memory).
std::filesystem::path DefaultSavePath();
/// `chosen` (a --save path), or DefaultSavePath() when it is empty.
std::filesystem::path SavePathOrDefault(const std::string& chosen);

}  // namespace engine
