#pragma once
// Decides whether a file write may go ahead and where it lands. Free of JSON and <ranges>:
// the path fuzz target drives exactly this.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/scope_glob.hpp"

namespace dorvel::plugins::fs {

struct CheckedWrite {
  std::optional<std::filesystem::path> destination;  // the real path to open; unset when refused
  std::string shown;                                 // the decoded path, as failure texts quote it
  std::string error;                                 // the failure text when refused
};

// `header` is the raw `path` header of the call.
CheckedWrite check_write(const std::optional<std::string>& header, const ScopePatterns& scope,
                         const std::vector<GlobVariable>& variables);

}  // namespace dorvel::plugins::fs
