#include "bridge/router.hpp"

#include <asio/defer.hpp>
#include <asio/post.hpp>

namespace dorvel::bridge {

namespace {

struct CommandName {
  std::string plugin;
  std::string command;
};

// "plugin:<group>|<command>"
std::optional<CommandName> split_command(std::string_view full) {
  constexpr std::string_view prefix = "plugin:";
  if (full.rfind(prefix, 0) != 0) return std::nullopt;
  auto rest = full.substr(prefix.size());
  auto bar = rest.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return std::nullopt;
  return CommandName{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

}  // namespace

Router::Router(const CommandCheck& check, std::vector<plugins::Plugin*> handlers,
               asio::io_context& shell_runtime, platform::MainThread& ordered,
               std::shared_ptr<ChannelHub> channels)
    : check_(check),
      handlers_(std::move(handlers)),
      shell_runtime_(shell_runtime),
      ordered_(ordered),
      channels_(std::move(channels)) {}

void Router::dispatch(IpcRequest request, const Caller& caller, Reply reply) {
  const std::string full = request.command;
  std::optional<CallScopes> scopes;
  if (full == kChannelFetchCommand) {
    scopes = CallScopes{};
  } else {
    scopes = check_.check(full, caller);
  }
  if (!scopes) {
    reply(IpcResponse::error("Command " + full + " not allowed by ACL"));
    return;
  }
  auto name = split_command(full);
  plugins::Plugin* handler = nullptr;
  if (name) {
    for (auto* candidate : handlers_)
      if (candidate->name() == name->plugin) handler = candidate;
  }
  if (!handler) {
    reply(IpcResponse::error("command " + full + " not found"));
    return;
  }
  auto call = std::make_shared<Invocation>(std::move(request), name->plugin, name->command,
                                           std::move(*scopes), std::move(reply), channels_);
  if (handler->dispatch() == plugins::Dispatch::ordered) {
    ordered_.post([this, handler, call] { run(*handler, call); });
  } else {
    // A call read on one of the run time's threads runs there once the read is done, rather than
    // waking another thread for it.
    asio::defer(shell_runtime_, [this, handler, call] { run(*handler, call); });
  }
}

void Router::run(plugins::Plugin& handler, const InvocationPtr& call) {
  try {
    if (!handler.handle(call)) call->reject("command " + call->full_command() + " not found");
  } catch (const InvalidArgs& e) {
    call->reject(e.what());
  } catch (const std::exception& e) {
    call->reject(e.what());
  }
}

}  // namespace dorvel::bridge
