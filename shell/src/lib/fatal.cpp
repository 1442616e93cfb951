/*
 * Writes a one-line error report naming the call site to standard error, then ends the process at
 * once with the fatal exit code.
 */
#include "lib/fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dorvel_lib {

void fatal(std::string_view message, std::source_location where) {
  std::string report = "dorvel: " + std::string(message) + " (at " + where.file_name() + ":" +
                       std::to_string(where.line()) + ")\n";
  std::fwrite(report.data(), 1, report.size(), stderr);
  // The flush is needed because _Exit does not flush stdio buffers.
  std::fflush(stderr);
  std::_Exit(kFatalExitCode);
}

}  // namespace dorvel_lib
