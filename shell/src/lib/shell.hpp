#pragma once
// The running shell: its run time, command groups, router and exit hooks.
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/router.hpp"
#include "lib/runtime.hpp"
#include "platform/app_control.hpp"
#include "plugins/plugin.hpp"
#include "plugins/shell_services.hpp"
#include "windowing/window_system.hpp"

namespace dorvel_lib {

class Shell final : public dorvel::platform::AppControl {
 public:
  // Adds and sets up the core groups, then sets up the plug-ins in order. Throws on the first
  // failure, naming the plug-in. `paths` are the application's places; restart runs
  // `paths.executable` again.
  Shell(const dorvel::context::AppContext& context, Runtime& startup,
        std::vector<std::unique_ptr<dorvel::plugins::Plugin>> plugins, dorvel::windowing::WindowSystem& windows,
        dorvel::platform::Paths paths);
  ~Shell() override;

  dorvel::bridge::Router& router() { return *router_; }
  // Tells every plug-in once that the application exits.
  void exit_hooks();
  void restart() override;

 private:
  void add_core_groups();
  void setup_plugins();

  const dorvel::context::AppContext& context_;
  dorvel::windowing::WindowSystem& windows_;
  Runtime shell_runtime_;
  std::vector<std::unique_ptr<dorvel::plugins::Plugin>> plugins_;
  std::vector<std::unique_ptr<dorvel::plugins::Plugin>> groups_;
  std::optional<dorvel::plugins::ShellServices> services_;
  std::unique_ptr<dorvel::bridge::Router> router_;
  std::atomic<bool> exited_{false};
};

}  // namespace dorvel_lib
