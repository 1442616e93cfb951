/*
 * Provides the default entry points. Both run overloads fill RunOptions with the embedded assets,
 * run_inner as the context constructor, and plug-ins made with the build's analytics key. They
 * then end the process with run_shell's exit code. The overload without arguments first hands a
 * second start over to a running instance and uses the platform's window system.
 */
#include <cstdlib>
#include <utility>

#include "context/build_settings.hpp"
#include "context/config.hpp"
#include "lib/run.hpp"
#include "platform/single_instance.hpp"
#include "plugins/registry.hpp"

namespace dorvel_lib {

namespace {

[[noreturn]] void run_with(dorvel::windowing::WindowSystemFactory make_windows, StartupWatchdog& watchdog) {
  RunOptions options;
  options.watchdog = &watchdog;
  options.assets = &dorvel::context::embedded_assets();
  options.build_context = run_inner;
  options.make_plugins = [] {
    return dorvel::plugins::make_plugins(std::string(dorvel::context::build::kAnalyticsKey));
  };
  options.make_window_system = std::move(make_windows);
  // std::exit runs static destructors but does not unwind this stack, so the caller's watchdog is
  // never destroyed.
  std::exit(run_shell(std::move(options)));
}

}  // namespace

void run() {
  StartupWatchdog watchdog(kStartupBound, "opening the display and the desktop session");
  // Before the run time and the context: a second start only hands over to the first.
  if (dorvel::platform::present_running_instance(dorvel::context::kIdentifier)) std::exit(0);
  run_with([](const dorvel::context::AppContext&) { return dorvel::windowing::make_window_system(); }, watchdog);
}

// This overload makes no single-instance check.
void run(dorvel::windowing::WindowSystemFactory make_windows) {
  StartupWatchdog watchdog(kStartupBound, "opening the display and the desktop session");
  run_with(std::move(make_windows), watchdog);
}

}  // namespace dorvel_lib
