#pragma once
// Routes a call to its plug-in or core group after the command check.
#include <asio/io_context.hpp>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "bridge/channel.hpp"
#include "bridge/command_check.hpp"
#include "bridge/handler.hpp"
#include "bridge/wire.hpp"

namespace dorvel::bridge {

// The channel-data group's only command; it passes without the command check.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__channel|fetch";

class Router {
 public:
  // Throws std::invalid_argument when two handlers share a group name: one of them would never
  // be called.
  Router(const CommandCheck& check, const std::vector<Handler*>& handlers,
         asio::io_context& shell_runtime, OrderedQueue ordered, std::shared_ptr<ChannelHub> channels);

  void dispatch(IpcRequest request, const Caller& caller, Reply reply);
  // Where the transports serve their connections.
  asio::io_context& runtime() { return shell_runtime_; }

 private:
  void run(Handler& handler, const InvocationPtr& call);

  const CommandCheck& check_;
  std::map<std::string, Handler*, std::less<>> handlers_;  // by group name
  asio::io_context& shell_runtime_;
  OrderedQueue ordered_;
  std::shared_ptr<ChannelHub> channels_;
};

}  // namespace dorvel::bridge
