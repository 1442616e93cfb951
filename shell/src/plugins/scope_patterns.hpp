#pragma once
#include <string_view>

#include "bridge/scopes.hpp"
#include "plugins/scope_glob.hpp"

namespace dorvel::plugins {

// The patterns under `key` ("url" or "path") of a call's command scope and global scope, joined.
// Scope objects of the other kind are skipped.
ScopePatterns scope_patterns(const bridge::CallScopes& scopes, std::string_view key);

}  // namespace dorvel::plugins
