#pragma once
// What the shell hands each plug-in at set-up. Plug-ins know nothing of GTK.
#include <asio/io_context.hpp>
#include <memory>

#include "bridge/channel.hpp"
#include "platform/app_control.hpp"
#include "platform/launcher.hpp"
#include "platform/page_scripts.hpp"
#include "platform/paths.hpp"

namespace dorvel::context {
struct AppContext;
}

namespace dorvel::plugins {

struct ShellServices {
  const context::AppContext& context;
  asio::io_context& startup_runtime;  // the run time entered at start; periodic tasks wait on it
  asio::io_context& shell_runtime;    // runs the concurrent commands
  platform::Paths paths;
  platform::Launcher& launcher;
  platform::PageScripts& page_scripts;
  platform::AppControl& app_control;
  std::shared_ptr<bridge::ChannelHub> channels;
};

}  // namespace dorvel::plugins
