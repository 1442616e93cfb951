/*
 * Turns arbitrary bytes into valid UTF-8. sequence_length checks the sequence at a position
 * against the well-formed UTF-8 byte ranges. utf8_lossy copies each valid sequence and writes one
 * U+FFFD for each rejected stretch. percent_decode_lossy first turns %XX escapes into raw bytes,
 * then passes them through utf8_lossy.
 */
#include "context/utf8.hpp"

namespace dorvel::context {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the valid sequence at `i`, or the number of bytes to replace (negated) when invalid.
int sequence_length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  int need;
  // The second byte's range narrows for E0, ED, F0 and F4, which excludes overlong forms,
  // surrogates and values above U+10FFFF; later bytes must be 80..BF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    // A missing or bad byte at offset k replaces only the k bytes before it, and scanning resumes
    // at the bad byte. For example, E2 82 41 becomes U+FFFD then "A".
    if (i + k >= s.size()) return -k;
    unsigned char next = byte(i + k);
    if (next < (k == 1 ? lo : 0x80) || next > (k == 1 ? hi : 0xBF)) return -k;
  }
  return need + 1;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    int n = sequence_length(bytes, i);
    if (n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out.append(kReplacement);
      i += -n;
    }
  }
  return out;
}

std::string percent_decode_lossy(std::string_view text) {
  std::string raw;
  raw.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is copied as is, so "%zz" stays "%zz".
    if (text[i] == '%' && i + 2 < text.size() &&
        hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      raw += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      raw += text[i];
    }
  }
  return utf8_lossy(raw);
}

}  // namespace dorvel::context
