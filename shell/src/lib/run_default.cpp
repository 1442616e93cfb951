#include <cstdlib>

#include "context/build_settings.hpp"
#include "lib/run.hpp"
#include "plugins/registry.hpp"

namespace dorvel_lib {

void run() {
  RunOptions options;
  options.assets = &dorvel::context::embedded_assets();
  options.build_context = run_inner;
  options.make_plugins = [] {
    return dorvel::plugins::make_plugins(std::string(dorvel::context::build::kAnalyticsKey));
  };
  options.make_window_system = make_window_system;
  std::exit(run_shell(std::move(options)));
}

}  // namespace dorvel_lib
