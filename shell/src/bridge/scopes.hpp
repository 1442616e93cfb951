#pragma once
#include <nlohmann/json.hpp>
#include <vector>

namespace dorvel::bridge {

// Scope objects stay JSON: {"url": "..."} or {"path": "..."}.
struct ScopeLists {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

// What an admitted call hands its plug-in: the command scopes of its grants joined, and the
// plug-in's global scope.
struct CallScopes {
  ScopeLists command;
  ScopeLists global;
};

}  // namespace dorvel::bridge
