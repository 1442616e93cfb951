#pragma once
// Routes a call to its plug-in or core group after the command check.
#include <asio/io_context.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "bridge/channel.hpp"
#include "bridge/command_check.hpp"
#include "bridge/wire.hpp"
#include "platform/main_thread.hpp"
#include "plugins/plugin.hpp"

namespace dorvel::bridge {

// The channel-data group's only command; it passes without the command check.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__channel|fetch";

class Router {
 public:
  Router(const CommandCheck& check, std::vector<plugins::Plugin*> handlers,
         asio::io_context& shell_runtime, platform::MainThread& ordered,
         std::shared_ptr<ChannelHub> channels);

  void dispatch(IpcRequest request, const Caller& caller, Reply reply);
  // Where the transports serve their connections.
  asio::io_context& runtime() { return shell_runtime_; }

 private:
  void run(plugins::Plugin& handler, const InvocationPtr& call);

  const CommandCheck& check_;
  std::vector<plugins::Plugin*> handlers_;
  asio::io_context& shell_runtime_;
  platform::MainThread& ordered_;
  std::shared_ptr<ChannelHub> channels_;
};

}  // namespace dorvel::bridge
