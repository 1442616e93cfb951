#pragma once
// One admitted command call as a plug-in sees it.
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bridge/channel.hpp"
#include "bridge/scopes.hpp"
#include "bridge/wire.hpp"

namespace dorvel::bridge {

// Thrown by the argument readers; the bridge answers with its text.
class InvalidArgs : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Invocation {
 public:
  Invocation(IpcRequest request, std::string plugin, std::string command, CallScopes scopes,
             Reply reply, std::shared_ptr<ChannelHub> channels);
  ~Invocation();
  Invocation(const Invocation&) = delete;
  Invocation& operator=(const Invocation&) = delete;

  const std::string& full_command() const { return request_.command; }
  const std::string& plugin() const { return plugin_; }
  const std::string& command() const { return command_; }
  const std::string& body() const { return request_.body; }
  std::optional<std::string> header(std::string_view lower_name) const;
  const CallScopes& scopes() const { return scopes_; }

  // The body read as a JSON object; an empty body is {}. Throws InvalidArgs otherwise.
  const nlohmann::json& args() const;
  // A required argument; throws InvalidArgs naming the parameter when absent or of the wrong type.
  template <typename T>
  T arg(std::string_view name) const;
  // An optional argument: nullopt when absent or null.
  template <typename T>
  std::optional<T> optional_arg(std::string_view name) const;
  Channel channel_arg(std::string_view name) const;

  // Answer once; later answers are ignored.
  void resolve(const nlohmann::json& value);
  // Answer with JSON text made by the plug-in (to keep an order of keys, for instance).
  void resolve_text(std::string json);
  void reject(std::string_view message);
  bool answered() const { return answered_.load(); }

  // The "invalid args" text for a parameter.
  std::string invalid_args(std::string_view name, std::string_view reason) const;

 private:
  const nlohmann::json& member(std::string_view name) const;

  IpcRequest request_;
  std::string plugin_;
  std::string command_;
  CallScopes scopes_;
  Reply reply_;
  std::shared_ptr<ChannelHub> channels_;
  mutable std::optional<nlohmann::json> args_;
  std::atomic<bool> answered_{false};
};

using InvocationPtr = std::shared_ptr<Invocation>;

template <typename T>
T Invocation::arg(std::string_view name) const {
  const auto& value = member(name);
  if (value.is_null()) throw InvalidArgs(invalid_args(name, "missing required key " + std::string(name)));
  try {
    return value.get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw InvalidArgs(invalid_args(name, e.what()));
  }
}

template <typename T>
std::optional<T> Invocation::optional_arg(std::string_view name) const {
  const auto& value = member(name);
  if (value.is_null()) return std::nullopt;
  try {
    return value.get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw InvalidArgs(invalid_args(name, e.what()));
  }
}

}  // namespace dorvel::bridge
