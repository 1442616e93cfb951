#include "plugins/fs/write_target.hpp"

#include <cstdint>

namespace dorvel::plugins::fs {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    std::size_t extra;
    std::uint32_t code;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      extra = 1;
      code = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      extra = 2;
      code = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      extra = 3;
      code = byte & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<std::uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

DecodedTarget failure(std::string text) { return {std::nullopt, std::move(text)}; }

DecodedTarget forbidden(std::string_view shown) { return failure("forbidden path: " + std::string(shown)); }

// "file:///a/b", "file://localhost/a/b" or "file:/a/b" → "/a/b"; the URL's own escapes decoded.
std::optional<std::string> file_url_path(std::string_view url) {
  auto rest = url.substr(5);
  if (auto end = rest.find_first_of("?#"); end != std::string_view::npos) rest = rest.substr(0, end);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    auto slash = rest.find('/');
    auto host = rest.substr(0, slash);
    bool local_host = host.empty() || (host.size() == 9 && starts_with_ignoring_case(host, "localhost"));
    if (!local_host) return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  return percent_decode(rest);
}

bool has_parent_component(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    auto slash = path.find('/', start);
    auto end = slash == std::string_view::npos ? path.size() : slash;
    if (path.substr(start, end - start) == "..") return true;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return false;
}

}  // namespace

DecodedTarget decode_write_target(std::string_view header) {
  std::string text = percent_decode(header);
  if (!valid_utf8(text)) return failure("path is not a valid UTF-8");
  if (starts_with_ignoring_case(text, "file:")) {
    auto path = file_url_path(text);
    if (!path) return forbidden(text);
    if (!valid_utf8(*path)) return failure("path is not a valid UTF-8");
    text = std::move(*path);
  }
  // A NUL would cut the name short at the system call, after the scope saw all of it.
  if (text.empty() || text[0] != '/' || text.find('\0') != std::string::npos || has_parent_component(text))
    return forbidden(text);
  return {WriteTarget{text, std::filesystem::path(text).lexically_normal()}, {}};
}

}  // namespace dorvel::plugins::fs
