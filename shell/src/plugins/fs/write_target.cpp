/*
 * Turns a raw `path` header into a write target. The header is percent-decoded and must be UTF-8.
 * A `file:` URL is reduced to its path, and only an empty or "localhost" host is accepted.
 * Anything not absolute, holding a NUL or holding a ".." component is refused as forbidden. The
 * result keeps the decoded text for messages and a lexically normal path for checks.
 */
#include "plugins/fs/write_target.hpp"

#include "text/percent.hpp"
#include "text/utf8.hpp"

namespace dorvel::plugins::fs {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    // Only the text is lowercased, so `prefix` must already be lowercase.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

DecodedTarget failure(std::string text) { return {std::nullopt, std::move(text)}; }

DecodedTarget forbidden(std::string_view shown) { return failure("forbidden path: " + std::string(shown)); }

// "file:///a/b", "file://localhost/a/b" or "file:/a/b" → "/a/b"; the URL's own escapes decoded.
std::optional<std::string> file_url_path(std::string_view url) {
  // The caller has already checked that "file:" is present.
  auto rest = url.substr(5);
  if (auto end = rest.find_first_of("?#"); end != std::string_view::npos) rest = rest.substr(0, end);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    auto slash = rest.find('/');
    auto host = rest.substr(0, slash);
    // The length test makes this an exact, case-insensitive match: "LocalHost" passes,
    // "localhost.x" does not.
    bool local_host = host.empty() || (host.size() == 9 && starts_with_ignoring_case(host, "localhost"));
    if (!local_host) return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  }
  return text::percent_decode_lenient(rest);
}

bool has_parent_component(std::string_view path) {
  std::size_t start = 0;
  // Using `<=` also checks the last segment: "/a/.." yields "", "a", ".." and is caught, while
  // "/a/..b" is not.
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
  std::string decoded = text::percent_decode_lenient(header);
  if (!text::is_utf8(decoded)) return failure("path is not a valid UTF-8");
  if (starts_with_ignoring_case(decoded, "file:")) {
    auto path = file_url_path(decoded);
    if (!path) return forbidden(decoded);
    // Checked again because decoding the URL's own escapes can produce new bytes.
    if (!text::is_utf8(*path)) return failure("path is not a valid UTF-8");
    decoded = std::move(*path);
  }
  // A NUL would cut the name short at the system call, after the scope saw all of it.
  if (decoded.empty() || decoded[0] != '/' || decoded.find('\0') != std::string::npos ||
      has_parent_component(decoded))
    return forbidden(decoded);
  // Normalizing removes "." and doubled slashes, so "/a//./b" becomes "/a/b", while `shown` keeps
  // the text as decoded.
  return {WriteTarget{decoded, std::filesystem::path(decoded).lexically_normal()}, {}};
}

}  // namespace dorvel::plugins::fs
