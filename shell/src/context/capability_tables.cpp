/*
 * Resolves a capability into the allow, deny and scope tables that the command check consults.
 * Each permission entry is expanded through the manifests, following sets recursively, into
 * concrete permissions. A permission that names commands becomes a grant, copied under the key of
 * each command it allows or denies. A permission with no commands only adds to its group's global
 * scope. A grant that carries a scope refers to it by a numeric id in command_scopes.
 */
#include "context/capability_tables.hpp"

#include <stdexcept>

#include "context/capability_manifests.hpp"

namespace dorvel::context {

namespace {

// Builds an allow-only list with one {"url": pattern} object per pattern.
bridge::ScopeLists allow_urls(const std::vector<std::string>& patterns) {
  bridge::ScopeLists lists;
  for (const auto& pattern : patterns) lists.allow.push_back({{"url", pattern}});
  return lists;
}

struct Split {
  std::string manifest;
  std::string name;
};

// Splits at the last colon, so "core:webview:allow-print" gives manifest "core:webview" and name
// "allow-print". No colon, or a colon at either end, throws.
Split split_identifier(const std::string& identifier) {
  auto colon = identifier.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == identifier.size())
    throw std::invalid_argument("invalid permission identifier: " + identifier);
  return {identifier.substr(0, colon), identifier.substr(colon + 1)};
}

struct Resolved {
  const Manifest* manifest;
  const Permission* permission;
};

// Works depth-first and appends in set order. A set member without a colon is qualified with the
// enclosing manifest's name, so "allow-open-url" inside opener becomes "opener:allow-open-url".
void expand(const std::string& identifier, std::vector<Resolved>& out) {
  const auto& manifests = permission_manifests();
  auto [manifest_name, name] = split_identifier(identifier);
  auto manifest = manifests.find(manifest_name);
  if (manifest == manifests.end())
    throw std::invalid_argument("unknown permission manifest in " + identifier);
  // Sets are looked up before permissions, so a set hides a permission with the same name.
  if (auto set = manifest->second.sets.find(name); set != manifest->second.sets.end()) {
    for (const auto& member : set->second)
      expand(member.find(':') == std::string::npos ? manifest_name + ":" + member : member, out);
    return;
  }
  auto permission = manifest->second.permissions.find(name);
  if (permission == manifest->second.permissions.end())
    throw std::invalid_argument("unknown permission " + identifier);
  // Stores pointers into the static manifest map, which lives for the rest of the run.
  out.push_back({&manifest->second, &permission->second});
}

void append(bridge::ScopeLists& to, const bridge::ScopeLists& from) {
  to.allow.insert(to.allow.end(), from.allow.begin(), from.allow.end());
  to.deny.insert(to.deny.end(), from.deny.begin(), from.deny.end());
}

void validate_patterns(const std::vector<std::string>& patterns) {
  // Only an empty pattern or one containing '[' is refused; other glob syntax is passed on to
  // fnmatch as it is.
  for (const auto& pattern : patterns)
    if (pattern.empty() || pattern.find('[') != std::string::npos)
      throw std::invalid_argument("invalid label pattern: \"" + pattern + "\"");
}

std::string command_key(const std::string& group, const std::string& command) {
  return "plugin:" + group + "|" + command;
}

}  // namespace

Capability main_capability() {
  Capability c;
  c.identifier = "main-capability";
  c.description = "Main app capabilities";
  c.windows = {"main"};
  c.local = true;
  // Overlap is allowed. For example, sql:default and the sql:allow-* entries both cover close,
  // load and select, so those keys get more than one grant. The scoped opener:allow-open-url adds
  // a second grant next to the unscoped one from opener:default.
  c.permissions = {
      {"core:default", std::nullopt},
      {"core:webview:allow-print", std::nullopt},
      {"opener:default", std::nullopt},
      {"opener:allow-open-url", allow_urls({"file://**", "https://**", "http://**"})},
      {"opener:allow-open-path", bridge::ScopeLists{{{{"path", "**"}}}, {}}},
      {"fs:allow-write-file", std::nullopt},
      {"fs:scope-temp-recursive", std::nullopt},
      {"sql:default", std::nullopt},
      {"sql:allow-load", std::nullopt},
      {"sql:allow-execute", std::nullopt},
      {"sql:allow-select", std::nullopt},
      {"sql:allow-close", std::nullopt},
      {"updater:default", std::nullopt},
      {"process:allow-restart", std::nullopt},
      {"aptabase:allow-track-event", std::nullopt},
  };
  return c;
}

CapabilityTables resolve_capability(const Capability& capability) {
  validate_patterns(capability.windows);
  validate_patterns(capability.webviews);
  CapabilityTables tables;
  // Ids start at 1 and go up by one for each scoped grant, across all entries.
  std::uint32_t last_scope = 0;
  for (const auto& entry : capability.permissions) {
    std::vector<Resolved> permissions;
    expand(entry.identifier, permissions);
    for (const auto& [manifest, permission] : permissions) {
      if (permission->allow.empty() && permission->deny.empty()) {
        auto& global = tables.global_scopes[manifest->group];
        if (permission->scope) append(global, *permission->scope);
        if (entry.scope) append(global, *entry.scope);
        continue;
      }
      // Each grant copies the capability's local flag and label patterns.
      Grant grant{capability.local, capability.windows, capability.webviews, std::nullopt};
      // In the joined list, the entry's scope comes before the permission's own scope.
      if (entry.scope || permission->scope) {
        bridge::ScopeLists scope;
        if (entry.scope) append(scope, *entry.scope);
        if (permission->scope) append(scope, *permission->scope);
        grant.scope = ++last_scope;
        tables.command_scopes.emplace(*grant.scope, std::move(scope));
      }
      // The same grant, with the same scope id, is stored under every command of the permission.
      // For example, fs:allow-write-file goes under the keys for write_file, open and write.
      for (const auto& command : permission->allow)
        tables.allowed[command_key(manifest->group, command)].push_back(grant);
      for (const auto& command : permission->deny)
        tables.denied[command_key(manifest->group, command)].push_back(grant);
    }
  }
  return tables;
}

}  // namespace dorvel::context
