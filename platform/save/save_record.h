#pragma once
// One value of the save store as the game's record adapters see it: nothing, a flag, a number,
// a text, a list of values or a record of named values. Stored as JSON text; the JSON form is
// platform/save/save_json.h, for the engine modules and tests that need it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class SaveRecord {
 public:
  SaveRecord();  // nothing (null)
  SaveRecord(bool flag);
  SaveRecord(int whole);
  SaveRecord(std::int64_t whole);
  SaveRecord(double number);
  SaveRecord(const char* text);
  SaveRecord(const std::string& text);
  /// An empty record of named values, and an empty list.
  static SaveRecord Object();
  static SaveRecord List();

  SaveRecord(const SaveRecord& other);
  SaveRecord(SaveRecord&& other) noexcept;
  SaveRecord& operator=(const SaveRecord& other);
  SaveRecord& operator=(SaveRecord&& other) noexcept;
  ~SaveRecord();

  /// Sets a named value of a record (a null value first becomes an empty record).
  void Set(const std::string& name, SaveRecord value);
  /// Appends to a list (a null value first becomes an empty list).
  void Append(SaveRecord value);

  bool IsObject() const;
  bool IsList() const;
  /// Entries of a list (0 for anything else), and entry i of it.
  std::size_t Size() const;
  SaveRecord At(std::size_t i) const;
  /// Calls visit(name, value) for every named value of a record, in stored order; anything
  /// that is not a record has none.
  void ForEachProperty(
      const std::function<void(const std::string&, const SaveRecord&)>& visit) const;
  /// The value as compact JSON text, cut to `max` characters and "..." (for log lines).
  std::string Shown(std::size_t max = 40) const;

  /// Reads the value into `out` when it has the right type and fits; false (out as it is)
  /// otherwise.
  bool ReadBool(bool& out) const;
  bool ReadInteger(std::int64_t min, std::int64_t max, std::int64_t& out) const;
  bool ReadUnsigned(std::uint64_t max, std::uint64_t& out) const;
  bool ReadNumber(double& out) const;
  bool ReadText(std::string& out) const;

  bool operator==(const SaveRecord& other) const;

  struct Data;  // the JSON value (save_json.h)
  const Data& Get() const { return *data_; }
  Data& Get() { return *data_; }

 private:
  std::unique_ptr<Data> data_;
};

/// Calls visit(name, value) for every property of a stored record, in stored order. A record
/// that is not an object has no properties.
template <class Visit>
void ForEachProperty(const SaveRecord& record, Visit&& visit) {
  record.ForEachProperty(visit);
}

/// Copies a stored value into `out` when it has the right type (and fits, for integers);
/// otherwise leaves `out` as it is and returns false. Integers, enumerations (as their
/// integer), floats, bool and std::string.
template <class V>
bool ReadValue(const SaveRecord& value, V& out) {
  if constexpr (std::is_same_v<V, bool>) {
    return value.ReadBool(out);
  } else if constexpr (std::is_enum_v<V>) {
    std::underlying_type_t<V> raw{};
    if (!ReadValue(value, raw)) return false;
    out = static_cast<V>(raw);
    return true;
  } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
    std::int64_t v = 0;
    if (!value.ReadInteger(std::numeric_limits<V>::min(), std::numeric_limits<V>::max(), v))
      return false;
    out = static_cast<V>(v);
    return true;
  } else if constexpr (std::is_integral_v<V>) {
    std::uint64_t v = 0;
    if (!value.ReadUnsigned(std::numeric_limits<V>::max(), v)) return false;
    out = static_cast<V>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<V>) {
    double v = 0.0;
    if (!value.ReadNumber(v)) return false;
    out = static_cast<V>(v);
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    return value.ReadText(out);
  } else {
    static_assert(std::is_same_v<V, void>, "ReadValue: unsupported type");
  }
}

}  // namespace engine
