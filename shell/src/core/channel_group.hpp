#pragma once
#include <memory>

#include "plugins/plugin.hpp"

namespace dorvel::core {

// Hands the page a channel payload that was too large to travel inline.
std::unique_ptr<plugins::Plugin> make_channel_group();

}  // namespace dorvel::core
