#pragma once
// Reading JSON that comes from outside the program (content, input scripts, save records):
// a parse that never throws and refuses text nested too deeply or holding a number no double
// can hold, and number reads that refuse values outside the target type.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of lists and objects a JSON text may have. Far above anything the game
/// writes; it keeps every reader (and the copies and walks of what it read) off the stack limit.
inline constexpr int kMaxJsonDepth = 256;

/// Why a text was refused: where (e.g. "line 3, column 14") and what was expected there.
struct JsonTextError {
  std::string place;
  std::string expected;
};

/// Parses `text`; nullopt with `error` filled for text that is not JSON, nests deeper than
/// `maxDepth`, or has a number out of the range of a double (such as 1e999).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error,
                                            int maxDepth = kMaxJsonDepth);

/// "line L, column C" of a byte offset.
std::string JsonLineColumn(std::string_view text, std::size_t offset);

/// A finite JSON number within the range of float; false (out untouched) otherwise.
bool JsonFloat(const nlohmann::json& value, float& out);
/// A finite JSON number; false otherwise.
bool JsonDouble(const nlohmann::json& value, double& out);
/// A JSON integer within [min, max]; false otherwise (also for 2.0 or true).
bool JsonInt(const nlohmann::json& value, std::int64_t min, std::int64_t max, std::int64_t& out);
bool JsonInt(const nlohmann::json& value, int& out);

/// The string under `key` of an object, `fallback` when the key is missing; nullopt when it is
/// there with another type (where nlohmann's value() would throw).
std::optional<std::string> JsonStringOr(const nlohmann::json& object, const char* key,
                                        const std::string& fallback);

}  // namespace engine
