#pragma once
// Semantic versions: parse and order, pre-release parts included.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvel::context {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;  // dot-separated identifiers after "-"
  std::string build;             // after "+"; ignored by the ordering

  // Strict MAJOR.MINOR.PATCH[-pre][+build]; nullopt when the text is not one.
  static std::optional<SemVer> parse(std::string_view text);
  std::string to_string() const;
  friend std::strong_ordering operator<=>(const SemVer& a, const SemVer& b);
  friend bool operator==(const SemVer& a, const SemVer& b) { return (a <=> b) == 0; }
};

}  // namespace dorvel::context
