/*
 * Gathers the string values under one key from a call's command and global scope objects into
 * allow and deny lists, command entries first; objects lacking the key, or holding a non-string
 * there, add nothing.
 */
#include "plugins/scope_patterns.hpp"

namespace dorvel::plugins {

namespace {

void collect(const std::vector<nlohmann::json>& objects, std::string_view key, std::vector<std::string>& out) {
  for (const auto& object : objects) {
    if (!object.is_object()) continue;
    auto it = object.find(std::string(key));
    if (it != object.end() && it->is_string()) out.push_back(it->get<std::string>());
  }
}

}  // namespace

ScopePatterns scope_patterns(const bridge::CallScopes& scopes, std::string_view key) {
  ScopePatterns out;
  collect(scopes.command.allow, key, out.allow);
  collect(scopes.global.allow, key, out.allow);
  collect(scopes.command.deny, key, out.deny);
  collect(scopes.global.deny, key, out.deny);
  return out;
}

}  // namespace dorvel::plugins
