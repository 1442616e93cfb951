/*
 * Drives start-up and shutdown. It creates the start-up runtime and the plug-ins, builds the
 * context on its own thread, then makes the window system and the Shell. The event loop's callback
 * creates each configured window. Each phase is reported to the optional watchdog. Failures before
 * the loop returns end the process through fatal; after the loop, teardown follows a fixed order.
 */
#include "lib/run.hpp"

#include <optional>
#include <string>

#include "lib/fatal.hpp"
#include "lib/paths.hpp"
#include "lib/runtime.hpp"
#include "lib/shell.hpp"

namespace dorvel_lib {

namespace {

std::unique_ptr<Runtime> build_startup_runtime() {
  try {
    return std::make_unique<Runtime>(Runtime::default_threads());
  } catch (const std::exception& e) {
    // fatal never returns, so no return is needed after it.
    fatal(std::string("failed building the async run time: ") + e.what());
  }
}

}  // namespace

int run_shell(RunOptions options) {
  const auto step = [&](std::string_view what) {
    if (options.watchdog) options.watchdog->step(what);
  };
  step("building the application context");
  // Lives until the process ends; the analytics plug-in's periodic task waits on its timers.
  auto startup = build_startup_runtime();
  // The plug-ins are made before the context and later moved into the Shell.
  auto plugins = options.make_plugins();
  const auto context = build_context_on_thread(*options.assets, options.build_context);
  step("starting the windowing system and the plug-ins");

  std::unique_ptr<dorvel::windowing::WindowSystem> windows;
  std::unique_ptr<Shell> shell;
  try {
    windows = options.make_window_system(context);
    shell = std::make_unique<Shell>(context, *startup, std::move(plugins), *windows,
                                    resolve_paths(context.config.identifier, windows->download_dir()));
  } catch (const std::exception& e) {
    fatal(std::string("error while running the application: ") + e.what());
  }

  std::optional<std::string> window_error;
  step("waiting for the event loop");
  // An exception during window creation is stored, and the loop is asked to quit with 101; the
  // failure is reported once run returns.
  int code = windows->run([&] {
    try {
      step("creating the window");
      for (const auto& window : context.config.windows)
        windows->create_window(window, context, shell->router());
      // The watchdog learns of success only after every configured window exists.
      if (options.watchdog) options.watchdog->started();
    } catch (const std::exception& e) {
      window_error = e.what();
      windows->quit(kFatalExitCode);
    }
  });
  if (window_error) fatal("Failed to setup app: " + *window_error);
  // Plug-ins hear of the exit while the Shell and the runtime are still alive.
  shell->exit_hooks();
  // Nothing may run on the start-up run time while the plug-ins are destroyed.
  startup->stop();
  // The Shell goes first; at scope end the window system is destroyed before the runtime.
  shell.reset();
  return code;
}

}  // namespace dorvel_lib
