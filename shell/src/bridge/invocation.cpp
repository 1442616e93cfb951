/*
 * An Invocation carries one routed request and answers it once: resolve, resolve_text and reject
 * all race on the answered_ flag, and the destructor rejects the call when none of them ran.
 * Arguments are parsed from the body on first use and cached in args_. member, channel_arg and the
 * templated readers all read through args().
 */
#include "bridge/invocation.hpp"

#include "bridge/json_nesting.hpp"

namespace dorvel::bridge {

namespace {
const nlohmann::json kNull;
}

Invocation::Invocation(IpcRequest request, std::string plugin, std::string command,
                       CallScopes scopes, Reply reply, std::shared_ptr<ChannelHub> channels)
    : request_(std::move(request)),
      plugin_(std::move(plugin)),
      command_(std::move(command)),
      scopes_(std::move(scopes)),
      reply_(std::move(reply)),
      channels_(std::move(channels)) {}

// A handler that drops its call must not leave the page waiting for ever.
Invocation::~Invocation() {
  // reject checks the flag again, so an answer that lands between this load and the call still
  // wins.
  if (!answered_.load()) reject("command " + command_ + " was dropped without an answer");
}

std::optional<std::string> Invocation::header(std::string_view lower_name) const {
  // The lookup is by exact key, so callers must pass the name already lower-cased.
  auto it = request_.headers.find(std::string(lower_name));
  if (it == request_.headers.end()) return std::nullopt;
  return it->second;
}

const nlohmann::json& Invocation::args() const {
  // A failed parse throws and leaves args_ unset, so every later call parses and throws again.
  if (!args_) {
    if (request_.body.empty()) {
      args_ = nlohmann::json::object();
    } else {
      // The bound is checked here first so that the message can name it; parse_page_json alone
      // would only return a discarded value.
      if (!nesting_within_bound(request_.body))
        throw InvalidArgs("invalid args for command `" + command_ + "`: the arguments nest deeper than " +
                          std::to_string(kMaxJsonNesting) + " levels");
      auto parsed = parse_page_json(request_.body);
      // Valid JSON that is not an object, such as [1] or 3, is refused as well.
      if (parsed.is_discarded() || !parsed.is_object())
        throw InvalidArgs("invalid args for command `" + command_ + "`: the arguments are not a JSON object");
      args_ = std::move(parsed);
    }
  }
  return *args_;
}

const nlohmann::json& Invocation::member(std::string_view name) const {
  const auto& all = args();
  auto it = all.find(std::string(name));
  // An absent key yields the shared null, which the readers treat the same as an explicit null.
  return it == all.end() ? kNull : *it;
}

Channel Invocation::channel_arg(std::string_view name) const {
  const auto& value = member(name);
  auto id = Channel::parse_id(value);
  if (!id) throw InvalidArgs(invalid_args(name, "expected a channel"));
  return Channel(*id, channels_);
}

std::string Invocation::invalid_args(std::string_view name, std::string_view reason) const {
  return "invalid args `" + std::string(name) + "` for command `" + command_ + "`: " + std::string(reason);
}

void Invocation::resolve(const nlohmann::json& value) {
  // exchange lets the first of several concurrent answers win; each later one returns without
  // calling reply_.
  if (answered_.exchange(true)) return;
  // Invalid UTF-8 in strings is replaced during dump rather than thrown.
  reply_(IpcResponse::ok(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

void Invocation::resolve_text(std::string json) {
  if (answered_.exchange(true)) return;
  reply_(IpcResponse::ok(std::move(json)));
}

void Invocation::reject(std::string_view message) {
  if (answered_.exchange(true)) return;
  reply_(IpcResponse::error(std::string(message)));
}

}  // namespace dorvel::bridge
