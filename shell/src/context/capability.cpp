/*
 * Implements the bridge's command check on top of the tables resolved from the main capability. A
 * call is refused unless it comes from the local top frame, no deny grant for its key matches the
 * caller, and at least one allow grant matches. An admitted call gets the command scopes of its
 * matching grants joined, plus the global scope of the key's plug-in group. build_command_check
 * builds the tables once; check only reads them, under a mutex.
 */
#include "context/capability.hpp"

#include <fnmatch.h>

#include <mutex>

#include "context/capability_tables.hpp"

namespace dorvel::context {

namespace {

// fnmatch is called without flags, so '*' also matches '/' and a leading '.'.
bool any_matches(const std::vector<std::string>& patterns, const std::string& label) {
  for (const auto& pattern : patterns)
    if (fnmatch(pattern.c_str(), label.c_str(), 0) == 0) return true;
  return false;
}

// Example: "plugin:sql|execute" gives "sql". A key without the "plugin:" prefix gives an empty
// group, which finds no global scope.
std::string_view group_of(std::string_view key) {
  constexpr std::string_view prefix = "plugin:";
  if (key.rfind(prefix, 0) != 0) return {};
  key.remove_prefix(prefix.size());
  return key.substr(0, key.find('|'));
}

class CapabilityCheck final : public bridge::CommandCheck {
 public:
  explicit CapabilityCheck(CapabilityTables tables) : tables_(std::move(tables)) {}

  std::optional<bridge::CallScopes> check(std::string_view key,
                                          const bridge::Caller& caller) const override {
    // Only the application's own page, and not a frame it embeds, may call anything.
    if (!caller.local || !caller.top_frame) return std::nullopt;
    std::lock_guard lock(mutex_);
    std::string name(key);
    // Deny wins: a matching deny grant refuses the call even when an allow grant also matches.
    if (auto denied = tables_.denied.find(name);
        denied != tables_.denied.end() && !matching(denied->second, caller).empty())
      return std::nullopt;
    auto allowed = tables_.allowed.find(name);
    if (allowed == tables_.allowed.end()) return std::nullopt;
    auto grants = matching(allowed->second, caller);
    if (grants.empty()) return std::nullopt;
    return scopes_for(grants, group_of(key));
  }

 private:
  // A grant matches when its local flag equals the caller's and either its window patterns or its
  // webview patterns match the caller's label.
  static std::vector<const Grant*> matching(const std::vector<Grant>& grants,
                                            const bridge::Caller& caller) {
    std::vector<const Grant*> out;
    for (const auto& grant : grants) {
      if (grant.local != caller.local) continue;
      if (any_matches(grant.windows, caller.window_label) ||
          any_matches(grant.webviews, caller.webview_label))
        out.push_back(&grant);
    }
    return out;
  }

  bridge::CallScopes scopes_for(const std::vector<const Grant*>& grants, std::string_view group) const {
    bridge::CallScopes scopes;
    for (const auto* grant : grants) {
      if (!grant->scope) continue;
      // at() throws on a missing id. resolve_capability stores a command_scopes entry for every id
      // it assigns, so this lookup succeeds for its tables.
      const auto& lists = tables_.command_scopes.at(*grant->scope);
      // With several grants, their lists are concatenated in grant order and duplicates are kept.
      scopes.command.allow.insert(scopes.command.allow.end(), lists.allow.begin(), lists.allow.end());
      scopes.command.deny.insert(scopes.command.deny.end(), lists.deny.begin(), lists.deny.end());
    }
    // The global scope depends only on the key's group, whether or not any grant carries a command
    // scope.
    if (auto global = tables_.global_scopes.find(std::string(group)); global != tables_.global_scopes.end())
      scopes.global = global->second;
    return scopes;
  }

  CapabilityTables tables_;
  mutable std::mutex mutex_;
};

}  // namespace

// Resolution throws std::invalid_argument on a bad identifier or label pattern, so a failure
// surfaces here on the context thread.
std::shared_ptr<const bridge::CommandCheck> build_command_check() {
  return std::make_shared<CapabilityCheck>(resolve_capability(main_capability()));
}

}  // namespace dorvel::context
