/*
 * Router maps group names to handlers. dispatch checks a call, splits its name, wraps it in an
 * Invocation and queues run either on the ordered queue or on the asio run time. run turns a
 * missing command or a thrown exception into a rejection. The queued task holds a shared
 * Invocation, so a handler that drops the call still gets it answered by the Invocation's
 * destructor.
 */
#include "bridge/router.hpp"

#include <asio/defer.hpp>
#include <stdexcept>

namespace dorvel::bridge {

namespace {

struct CommandName {
  std::string plugin;
  std::string command;
};

// "plugin:<group>|<command>"
std::optional<CommandName> split_command(std::string_view full) {
  constexpr std::string_view prefix = "plugin:";
  // A name without the prefix fails here and is reported as not found.
  if (full.rfind(prefix, 0) != 0) return std::nullopt;
  auto rest = full.substr(prefix.size());
  auto bar = rest.find('|');
  // An empty group or command is refused: "plugin:|x", "plugin:fs|" and "plugin:fs" all give
  // nullopt.
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return std::nullopt;
  return CommandName{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

}  // namespace

Router::Router(const CommandCheck& check, const std::vector<Handler*>& handlers,
               asio::io_context& shell_runtime, OrderedQueue ordered, std::shared_ptr<ChannelHub> channels)
    : check_(check),
      shell_runtime_(shell_runtime),
      ordered_(std::move(ordered)),
      channels_(std::move(channels)) {
  for (auto* handler : handlers) {
    // emplace returns false when the name is already taken.
    if (!handlers_.emplace(handler->name(), handler).second)
      throw std::invalid_argument("two command groups are named " + std::string(handler->name()));
  }
}

void Router::dispatch(IpcRequest request, const Caller& caller, Reply reply) {
  const std::string full = request.command;
  std::optional<CallScopes> scopes;
  // Channel fetches skip the command check and run with empty scopes.
  if (full == kChannelFetchCommand) {
    scopes = CallScopes{};
  } else {
    scopes = check_.check(full, caller);
  }
  // A refused call is answered before the handler lookup, whether or not its group exists.
  if (!scopes) {
    reply(IpcResponse::error("Command " + full + " not allowed by ACL"));
    return;
  }
  auto name = split_command(full);
  // When the name does not split, found is end() and the call is reported as not found.
  auto found = name ? handlers_.find(name->plugin) : handlers_.end();
  if (found == handlers_.end()) {
    reply(IpcResponse::error("command " + full + " not found"));
    return;
  }
  Handler* handler = found->second;
  auto call = std::make_shared<Invocation>(std::move(request), name->plugin, name->command,
                                           std::move(*scopes), std::move(reply), channels_);
  if (handler->dispatch() == Dispatch::ordered) {
    // The task captures this, so the Router must outlive every queued call.
    ordered_([this, handler, call] { run(*handler, call); });
  } else {
    // A call read on one of the run time's threads runs there once the read is done, rather than
    // waking another thread for it.
    asio::defer(shell_runtime_, [this, handler, call] { run(*handler, call); });
  }
}

void Router::run(Handler& handler, const InvocationPtr& call) {
  try {
    // A false return means the group has no such command.
    if (!handler.handle(call)) call->reject("command " + call->full_command() + " not found");
  } catch (const InvalidArgs& e) {
    // InvalidArgs is caught ahead of std::exception; both branches answer with what().
    call->reject(e.what());
  } catch (const std::exception& e) {
    call->reject(e.what());
  }
}

}  // namespace dorvel::bridge
