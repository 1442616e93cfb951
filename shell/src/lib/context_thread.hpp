#pragma once
#include <functional>

#include "context/app_context.hpp"

namespace dorvel_lib {

using ContextConstructor =
    std::function<dorvel::context::AppContext(const dorvel::context::EmbeddedAssetTable&)>;

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

// Runs the constructor on a thread of its own with an 8 MiB stack and waits for it. A thread that
// cannot start, or a constructor that fails, ends the process with exit code 101.
dorvel::context::AppContext build_context_on_thread(const dorvel::context::EmbeddedAssetTable& assets,
                                                    const ContextConstructor& construct);

}  // namespace dorvel_lib
