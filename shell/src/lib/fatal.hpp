#pragma once
#include <source_location>
#include <string_view>

namespace dorvel_lib {

inline constexpr int kFatalExitCode = 101;

// Prints the report on standard error and ends the process at once with exit code 101, without
// running destructors: other threads may still be working.
[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace dorvel_lib
