#include <cstdlib>
#include <utility>

#include "context/build_settings.hpp"
#include "lib/run.hpp"
#include "plugins/registry.hpp"

namespace dorvel_lib {

void run() {
  run([](const dorvel::context::AppContext&) { return dorvel::platform::make_window_system(); });
}

void run(dorvel::platform::WindowSystemFactory make_windows) {
  RunOptions options;
  options.assets = &dorvel::context::embedded_assets();
  options.build_context = run_inner;
  options.make_plugins = [] {
    return dorvel::plugins::make_plugins(std::string(dorvel::context::build::kAnalyticsKey));
  };
  options.make_window_system = std::move(make_windows);
  std::exit(run_shell(std::move(options)));
}

}  // namespace dorvel_lib
