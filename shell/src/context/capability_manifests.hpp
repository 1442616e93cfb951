#pragma once
// The permission manifests of the shell's core groups and of the plug-ins.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/scopes.hpp"

namespace dorvel::context {

struct Permission {
  std::vector<std::string> allow;  // command names, snake_case
  std::vector<std::string> deny;
  std::optional<bridge::ScopeLists> scope;
};

struct Manifest {
  std::string group;  // the command group its commands carry
  std::map<std::string, Permission> permissions;
  std::map<std::string, std::vector<std::string>> sets;  // "default" among them, when it has one
};

// Keyed by manifest name: "core", "core:<group>", and the plug-ins' names.
const std::map<std::string, Manifest>& permission_manifests();

}  // namespace dorvel::context
