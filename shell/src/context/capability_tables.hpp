#pragma once
// The capability and the tables it resolves into: what the command check consults.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bridge/scopes.hpp"

namespace dorvel::context {

struct PermissionEntry {
  std::string identifier;  // "<manifest>:<name>"
  std::optional<bridge::ScopeLists> scope;
};

struct Capability {
  std::string identifier;
  std::string description;
  std::vector<std::string> windows;   // label glob patterns
  std::vector<std::string> webviews;  // label glob patterns
  bool local = true;
  std::vector<PermissionEntry> permissions;
};

struct Grant {
  bool local = true;  // the only execution context this application uses
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::optional<std::uint32_t> scope;  // a key of the command scopes
};

struct CapabilityTables {
  std::map<std::string, std::vector<Grant>> allowed;  // "plugin:<group>|<command>"
  std::map<std::string, std::vector<Grant>> denied;
  std::map<std::uint32_t, bridge::ScopeLists> command_scopes;
  std::map<std::string, bridge::ScopeLists> global_scopes;  // by plug-in name
};

// The application's one capability, `main-capability`, with its entries in their order.
Capability main_capability();

// Throws std::invalid_argument naming an identifier no manifest defines or a bad label pattern.
CapabilityTables resolve_capability(const Capability& capability);

}  // namespace dorvel::context
