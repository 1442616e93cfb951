/*
 * Builds the running shell and its command path. The core command groups are set up first, then
 * the plug-ins, each with its own config section, all through one shared ShellServices. The router
 * comes last, over the plug-ins and then the groups. It runs commands on a two-thread runtime and
 * posts work to the window system's main thread. exit_hooks runs the plug-ins' exit hooks once,
 * and restart runs them before it replaces the process with the executable.
 */
#include "lib/shell.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/core_groups.hpp"

namespace dorvel_lib {

namespace {

// The page has one or two calls in flight at a time. Every thread more is one more to be woken
// for nothing between a call and its answer: a `select 1` round trip took 120 µs with two
// threads, 185 µs with four and 210 µs with eight.
constexpr unsigned kCommandThreads = 2;

}  // namespace

Shell::Shell(const dorvel::context::AppContext& context, Runtime& startup,
             std::vector<std::unique_ptr<dorvel::plugins::Plugin>> plugins, dorvel::windowing::WindowSystem& windows,
             dorvel::platform::Paths paths)
    : context_(context),
      windows_(windows),
      shell_runtime_(kCommandThreads),
      plugins_(std::move(plugins)) {
  // The services are emplaced in the body, after shell_runtime_ is built, because they take its
  // io_context. Every group and plug-in gets this object as AppControl and a new ChannelHub on the
  // window's channel sink.
  services_.emplace(dorvel::plugins::ShellServices{
      context_, startup.context(), shell_runtime_.context(),
      std::move(paths), windows_.launcher(),
      windows_.page_scripts(), *this,
      std::make_shared<dorvel::bridge::ChannelHub>(windows_.channel_sink())});
  // Both setups read *services_, so they must follow the emplace. A throw from either leaves the
  // constructor.
  add_core_groups();
  setup_plugins();
  std::vector<dorvel::bridge::Handler*> handlers;
  for (auto& p : plugins_) handlers.push_back(p.get());
  for (auto& g : groups_) handlers.push_back(g.get());
  // The lambda captures a reference to the main thread, so the window system must outlive the
  // router.
  auto& main = windows_.main_thread();
  router_ = std::make_unique<dorvel::bridge::Router>(
      *context_.command_check, handlers, shell_runtime_.context(),
      [&main](std::function<void()> work) { main.post(std::move(work)); }, services_->channels);
}

// Joining the command workers here, before any member is destroyed, keeps a running command away
// from router_, services_ and the plug-ins while they are torn down.
Shell::~Shell() { shell_runtime_.stop(); }

void Shell::add_core_groups() {
  for (auto& group : dorvel::core::make_core_groups()) {
    try {
      // Core groups get a null JSON value as configuration. A failure is rethrown with the group's
      // name.
      group->setup(nlohmann::json(), *services_);
    } catch (const std::exception& e) {
      throw std::runtime_error("failed to add the command group " + std::string(group->name()) +
                               ": " + e.what());
    }
    groups_.push_back(std::move(group));
  }
}

void Shell::setup_plugins() {
  const auto& sections = context_.config.plugins;
  for (auto& plugin : plugins_) {
    const std::string name(plugin->name());
    // A null value is used when `plugins` is not an object or has no entry for this name.
    const nlohmann::json section =
        sections.is_object() && sections.contains(name) ? sections.at(name) : nlohmann::json();
    try {
      plugin->setup(section, *services_);
    } catch (const std::exception& e) {
      throw std::runtime_error("failed to set up plug-in " + name + ": " + e.what());
    }
  }
}

void Shell::exit_hooks() {
  // exchange lets only the first caller run the hooks, even when calls come from several threads.
  // Every later call returns at once.
  if (exited_.exchange(true)) return;
  for (auto& plugin : plugins_) plugin->on_exit();
}

void Shell::restart() {
  exit_hooks();
  const std::string exe = services_->paths.executable.string();
  if (exe.empty()) throw std::runtime_error("restart: the executable path is unknown");
  // execv takes a non-const argv. The executable is argv[0], and no other arguments are passed.
  char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
  ::execv(exe.c_str(), argv);
  // execv returns only on failure. The exit hooks have already run, and the process carries on.
  throw std::runtime_error("restart: cannot start " + exe + ": " + std::strerror(errno));
}

}  // namespace dorvel_lib
