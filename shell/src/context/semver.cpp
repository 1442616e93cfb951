/*
 * Parses and orders semantic version strings. parse cuts off the build text after the first "+".
 * It then cuts off the pre-release text after the first "-" of what remains, and checks each
 * dot-separated identifier of both. Last, it requires exactly three numeric core fields.
 * operator<=> compares major, minor and patch, then whether a pre-release exists, then the
 * identifiers one by one; the build text takes no part.
 */
#include "context/semver.hpp"

#include <charconv>

namespace dorvel::context {

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<std::uint64_t> number(std::string_view s) {
  // Leading zeros are refused: "0" parses, "01" does not.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars fails with result_out_of_range above 2^64-1, so an oversized field makes parse fail
  // instead of wrapping.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

bool valid_characters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
      return false;
  return true;
}

// Build identifiers may have leading zeros; pre-release numbers may not.
bool valid_pre_identifier(std::string_view s) {
  return valid_characters(s) && !(all_digits(s) && s.size() > 1 && s[0] == '0');
}

// Empty parts are kept: "1..2" gives three parts with an empty middle, which the callers then
// reject because empty identifiers and numbers are invalid.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto pos = s.find(sep, start);
    parts.push_back(s.substr(start, pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return parts;
}

std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  bool na = all_digits(a), nb = all_digits(b);
  if (na && nb) {
    // Parsed numeric identifiers have no leading zeros, so a longer one is larger: "10" ranks
    // above "9" on length alone.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (na) return std::strong_ordering::less;  // numeric identifiers sort first
  if (nb) return std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<SemVer> SemVer::parse(std::string_view text) {
  SemVer v;
  // Only the first "+" counts, so a "-" inside the build is never read as a pre-release. For
  // example, "1.0.0+a-b" gives build "a-b" and no pre-release.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    v.build = std::string(text.substr(plus + 1));
    for (auto id : split(v.build, '.'))
      if (!valid_characters(id)) return std::nullopt;
    text = text.substr(0, plus);
  }
  // The "-" is searched only in the text before "+", so "1.0.0-rc.1+x" gives pre {"rc", "1"}.
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto id : split(text.substr(dash + 1), '.')) {
      if (!valid_pre_identifier(id)) return std::nullopt;
      v.pre.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  auto ma = number(core[0]), mi = number(core[1]), pa = number(core[2]);
  if (!ma || !mi || !pa) return std::nullopt;
  v.major = *ma;
  v.minor = *mi;
  v.patch = *pa;
  return v;
}

std::string SemVer::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // The first identifier follows "-" and the rest follow ".", which rebuilds the parsed text apart
  // from the build, appended verbatim.
  for (std::size_t i = 0; i < pre.size(); ++i) s += (i == 0 ? "-" : ".") + pre[i];
  if (!build.empty()) s += "+" + build;
  return s;
}

std::strong_ordering operator<=>(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A version without pre-release parts ranks above one with them.
  if (a.pre.empty() != b.pre.empty())
    return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  for (std::size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i)
    if (auto c = compare_identifier(a.pre[i], b.pre[i]); c != 0) return c;
  // After an equal shared prefix, more identifiers rank higher: 1.0.0-alpha < 1.0.0-alpha.1.
  return a.pre.size() <=> b.pre.size();
}

}  // namespace dorvel::context
