#pragma once
// The native windowing layer as start-up sees it; the GTK build provides the real one, tests a
// fake. Everything here runs on the main thread.
#include <filesystem>
#include <functional>
#include <memory>

#include "bridge/channel.hpp"
#include "bridge/router.hpp"
#include "context/app_context.hpp"
#include "platform/launcher.hpp"
#include "platform/main_thread.hpp"
#include "platform/page_scripts.hpp"

namespace dorvel::windowing {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual platform::MainThread& main_thread() = 0;
  virtual platform::Launcher& launcher() = 0;
  virtual platform::PageScripts& page_scripts() = 0;
  virtual std::shared_ptr<bridge::ChannelSink> channel_sink() = 0;
  virtual std::filesystem::path download_dir() = 0;
  // Creates a window showing its page from the context's assets, its calls going to `router`.
  // Throws std::exception when the window cannot be made.
  virtual void create_window(const context::WindowConfig& window,
                             const context::AppContext& context,
                             bridge::Router& router) = 0;
  // Runs the event loop; `ready` runs once as soon as it runs. Returns the loop's exit code, 0
  // when the last window closed.
  virtual int run(std::function<void()> ready) = 0;
  virtual void quit(int code) = 0;
};

using WindowSystemFactory =
    std::function<std::unique_ptr<WindowSystem>(const context::AppContext&)>;

// The platform's windowing layer; throws when the native run time cannot start.
std::unique_ptr<WindowSystem> make_window_system();
// The same, open to a WebDriver client: it may start automation sessions, is told the context's
// package name and version, and drives the window `main`; closing that view closes the window.
std::unique_ptr<WindowSystem> make_automation_window_system(const context::AppContext& context);

}  // namespace dorvel::windowing
