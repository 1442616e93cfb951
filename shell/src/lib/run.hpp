#pragma once
// The start-up sequence: from the process entry to the running event loop.
#include <functional>
#include <memory>
#include <vector>

#include "context/app_context.hpp"
#include "lib/context_thread.hpp"
#include "lib/startup_watchdog.hpp"
#include "plugins/plugin.hpp"
#include "windowing/window_system.hpp"

namespace dorvel_lib {

struct RunOptions {
  const dorvel::context::EmbeddedAssetTable* assets = nullptr;
  ContextConstructor build_context;
  std::function<std::vector<std::unique_ptr<dorvel::plugins::Plugin>>()> make_plugins;
  dorvel::windowing::WindowSystemFactory make_window_system;  // called once the context is built
  StartupWatchdog* watchdog = nullptr;  // told each step, and when the windows are shown
};

// The context constructor: every compiled-in setting, the resolved capability, the icon.
dorvel::context::AppContext run_inner(const dorvel::context::EmbeddedAssetTable& assets);

// Starts with the embedded assets, the plug-ins and the platform's windows. Never returns:
// the process ends with the event loop's exit code, or 101 when start-up fails.
[[noreturn]] void run();
// The same with the windows that `make_windows` makes.
[[noreturn]] void run(dorvel::windowing::WindowSystemFactory make_windows);

// The same with its parts given. Returns the event loop's exit code after every plug-in has been
// told that the application exits; a failed start-up ends the process with 101.
int run_shell(RunOptions options);

}  // namespace dorvel_lib
