#pragma once
#include <optional>
#include <string_view>

#include "bridge/scopes.hpp"
#include "bridge/wire.hpp"

namespace dorvel::bridge {

// Decides whether a caller may run a command, and with which scopes.
class CommandCheck {
 public:
  virtual ~CommandCheck() = default;
  // nullopt refuses the call.
  virtual std::optional<CallScopes> check(std::string_view key, const Caller& caller) const = 0;
};

}  // namespace dorvel::bridge
