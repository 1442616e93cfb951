#include "plugins/fs/write_check.hpp"

#include "plugins/fs/write_destination.hpp"
#include "plugins/fs/write_target.hpp"

namespace dorvel::plugins::fs {

CheckedWrite check_write(const std::optional<std::string>& header, const ScopePatterns& scope,
                         const std::vector<GlobVariable>& variables) {
  if (!header) return {std::nullopt, {}, "missing file path"};
  auto decoded = decode_write_target(*header);
  if (!decoded.target) return {std::nullopt, {}, decoded.error};
  const auto& target = *decoded.target;

  auto dest = write_destination(target.path);
  // When the real path cannot be found the name itself must pass, so that a path outside is
  // still reported as forbidden rather than as a failure to open.
  const auto& checked = dest.error ? target.path : dest.path;
  if (!path_admitted(scope, checked.string(), variables))
    return {std::nullopt, target.shown, "forbidden path: " + target.shown};
  if (dest.error)
    return {std::nullopt, target.shown,
            "failed to open file at path: " + target.shown + " with error: " + dest.error.message()};
  return {dest.path, target.shown, {}};
}

}  // namespace dorvel::plugins::fs
