/*
 * Parses JSON text and reads typed values out of it, reporting unsuitable input through return
 * values. A first pass over the raw text checks depth and number range, where the position is
 * still known; only then does nlohmann parse it. The number readers write their output only on
 * success.
 */
#include "platform/core/json_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/printable.h"

namespace engine {

namespace {

// The parser's message quotes what it last read; enough of it to find the place.
constexpr std::size_t kParseMessageChars = 160;

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text outside strings: nesting depth and numbers that overflow a double.
// nlohmann reports the overflow as an exception without a position; here it gets one.
bool Prescan(std::string_view text, int maxDepth, JsonTextError& error) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character too, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        error = {JsonLineColumn(text, i),
                 "lists and objects nested at most " + std::to_string(maxDepth) + " deep"};
        return false;
      }
    } else if (c == ']' || c == '}') {
      // Bracket kinds are not matched here; a stray closer is left for the parser to reject.
      --depth;
    } else if (StartsNumber(c)) {
      // Takes the longest run of number characters, which need not be a valid number: for 1-2,
      // strtod reads the 1 and the parser rejects the text later.
      std::size_t end = i;
      while (end < text.size() && InNumber(text[end])) ++end;
      std::string token(text.substr(i, end - i));
      errno = 0;
      const double v = std::strtod(token.c_str(), nullptr);
      // ERANGE may also mean underflow, so a tiny value such as 1e-999 passes, while 1e999 becomes
      // infinite and is refused.
      if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0)) {
        error = {JsonLineColumn(text, i),
                 "a number within the range of a double, not " + PrintableExcerpt(token)};
        return false;
      }
      // Stays on the token's last character, because the loop steps past it.
      i = end - 1;
    }
  }
  return true;
}

}  // namespace

std::string JsonLineColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonTextError& error,
                                            int maxDepth) {
  if (!Prescan(text, maxDepth, error)) return std::nullopt;
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1, the offset from 0.
    error = {JsonLineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
             "valid JSON (" + PrintableExcerpt(e.what(), kParseMessageChars) + ")"};
  } catch (const nlohmann::json::exception& e) {
    error = {"", "valid JSON (" + PrintableExcerpt(e.what(), kParseMessageChars) + ")"};
  }
  return std::nullopt;
}

bool JsonDouble(const nlohmann::json& value, double& out) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool JsonFloat(const nlohmann::json& value, float& out) {
  double v = 0;
  // The range is checked as a double, before narrowing: 1e39 is a valid double but exceeds the
  // largest float, about 3.4e38.
  if (!JsonDouble(value, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

bool JsonInt(const nlohmann::json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (!value.is_number_integer()) return false;
  std::int64_t v = 0;
  // Unsigned values are compared before the cast, since one above 9223372036854775807 has no int64
  // equivalent.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
    v = static_cast<std::int64_t>(u);
  } else {
    v = value.get<std::int64_t>();
  }
  if (v < min || v > max) return false;
  out = v;
  return true;
}

bool JsonInt(const nlohmann::json& value, int& out) {
  std::int64_t v = 0;
  if (!JsonInt(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
    return false;
  out = static_cast<int>(v);
  return true;
}

std::optional<std::string> JsonStringOr(const nlohmann::json& object, const char* key,
                                        const std::string& fallback) {
  // A value that is not an object is treated like a missing key; a key holding null gives nullopt.
  if (!object.is_object() || !object.contains(key)) return fallback;
  const nlohmann::json& v = object[key];
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

}  // namespace engine
