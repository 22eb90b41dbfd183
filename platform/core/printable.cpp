/*
 * Copies text byte by byte, escaping what is not printable ASCII, until the next piece would not
 * fit.
 */
#include "platform/core/printable.h"

namespace engine {

std::string PrintableExcerpt(std::string_view text, std::size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = c >= 0x20 && c < 0x7f;
    // An escape counts as four characters and is not split.
    if (out.size() + (plain ? 1 : 4) > maxChars) return out + "...";
    if (plain) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
