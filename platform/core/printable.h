#pragma once
// Text from a file quoted in a message: bytes that are not printable ASCII are written as
// \xNN, so a log line and the report stay valid UTF-8, and long text is cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Longest excerpt of a file's text a message quotes by default [characters].
inline constexpr std::size_t kMaxExcerptChars = 60;

/// `text` with control bytes, DEL and bytes above 0x7F escaped as \xNN, cut after `maxChars`
/// characters of the result with "..." appended.
std::string PrintableExcerpt(std::string_view text, std::size_t maxChars = kMaxExcerptChars);

}  // namespace engine
