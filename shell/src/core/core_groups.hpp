#pragma once
// The shell's core command groups, in the order they are added after the plug-ins, followed by
// the channel-data group.
#include <memory>
#include <vector>

#include "plugins/plugin.hpp"

namespace dorvel::core {

std::vector<std::unique_ptr<plugins::Plugin>> make_core_groups();

}  // namespace dorvel::core
