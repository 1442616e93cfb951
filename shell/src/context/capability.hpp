#pragma once
// The one capability, resolved into the tables the command check consults.
#include <memory>

#include "bridge/command_check.hpp"

namespace dorvel::context {

// Built on the context thread; throws when an identifier or window pattern is invalid.
std::shared_ptr<const bridge::CommandCheck> build_command_check();

}  // namespace dorvel::context
