/*
 * Decodes %XX escapes in two ways that share escaped_byte: strictly, failing on any broken escape,
 * or leniently, copying a broken one through.
 */
#include "text/percent.hpp"

namespace dorvel::text {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte an escape at `i` stands for, or -1 when there is no complete escape there.
int escaped_byte(std::string_view text, std::size_t i) {
  // Two digits must follow the '%': with "%4" at the end, i + 2 reaches the size and no escape is
  // read.
  if (text[i] != '%' || i + 2 >= text.size()) return -1;
  int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    int byte = escaped_byte(text, i);
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
    // With the loop's ++i this steps past all three characters, so "a%2Fb" becomes "a/b".
    i += 2;
  }
  return out;
}

std::string percent_decode_lenient(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // escaped_byte refuses every byte but '%', so ordinary characters and a bare "100%" are copied
    // unchanged.
    int byte = escaped_byte(text, i);
    if (byte < 0) {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(static_cast<char>(byte));
    i += 2;
  }
  return out;
}

}  // namespace dorvel::text
