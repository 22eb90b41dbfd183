#pragma once
// The save store's values as JSON, for the engine modules that keep records of their own (the
// device services) and for tests: a SaveRecord's JSON value, and the store read and written in
// JSON.

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/save/save_record.h"
#include "platform/save/save_store.h"

namespace engine {

struct SaveRecord::Data {
  nlohmann::json json;
};

inline const nlohmann::json& JsonOf(const SaveRecord& record) { return record.Get().json; }
inline SaveRecord ToRecord(nlohmann::json json) {
  SaveRecord record;
  record.Get().json = std::move(json);
  return record;
}

std::optional<nlohmann::json> LoadJson(const SaveStore& store, std::string_view key);
bool SaveJson(SaveStore& store, std::string_view key, const nlohmann::json& value);
/// Read-modify-write of one key in a single transaction (SaveStore::UpdateValue).
bool UpdateJson(SaveStore& store, std::string_view key,
                const std::function<nlohmann::json(std::optional<nlohmann::json>)>& edit);

/// Calls visit(name, value) for every property of a stored record, in stored order. A record
/// that is not a JSON object has no properties.
template <class Visit>
void ForEachProperty(const nlohmann::json& record, Visit&& visit) {
  if (!record.is_object()) return;
  for (auto it = record.begin(); it != record.end(); ++it) visit(it.key(), it.value());
}

/// Copies a stored property value into `out` when it has the right JSON type (and fits, for
/// integers); otherwise leaves `out` as it is and returns false. Integers, enumerations (as
/// their integer), floats, bool and std::string.
template <class V>
bool ReadValue(const nlohmann::json& value, V& out) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
  } else if constexpr (std::is_enum_v<V>) {
    std::underlying_type_t<V> raw{};
    if (!ReadValue(value, raw)) return false;
    out = static_cast<V>(raw);
  } else if constexpr (std::is_integral_v<V>) {
    if (!value.is_number_integer()) return false;
    if constexpr (std::is_signed_v<V>) {
      if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) return false;
        out = static_cast<V>(v);
        return true;
      }
      auto v = value.get<std::int64_t>();
      if (v < std::numeric_limits<V>::min() || v > std::numeric_limits<V>::max()) return false;
      out = static_cast<V>(v);
    } else {
      if (!value.is_number_unsigned()) return false;  // a negative count or index
      auto v = value.get<std::uint64_t>();
      if (v > std::numeric_limits<V>::max()) return false;
      out = static_cast<V>(v);
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!value.is_number()) return false;
    out = value.get<V>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
  } else {
    static_assert(std::is_same_v<V, void>, "ReadValue: unsupported type");
  }
  return true;
}

}  // namespace engine
