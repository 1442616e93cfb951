#pragma once
// Calls a plug-in the way the router does and records what the page would receive.
#include <asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bridge/channel.hpp"
#include "bridge/invocation.hpp"
#include "context/app_context.hpp"
#include "plugins/plugin.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::testing {

// The channel messages in the order the page would be handed them.
class RecordingSink final : public bridge::ChannelSink {
 public:
  void push(std::uint32_t, std::uint64_t, const std::string& payload,
            std::optional<std::uint64_t>) override {
    std::lock_guard lock(mutex_);
    messages_.push_back(nlohmann::json::parse(payload));
    pushed_.notify_all();
  }
  std::vector<nlohmann::json> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  // Waits until `count` messages have come; the bound only stops a broken test.
  bool wait_for(std::size_t count, std::chrono::seconds bound = std::chrono::seconds(20)) const {
    std::unique_lock lock(mutex_);
    return pushed_.wait_for(lock, bound, [&] { return messages_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable pushed_;
  std::vector<nlohmann::json> messages_;
};

struct Answer {
  bool ok = false;
  nlohmann::json value;  // the JSON answer, or the failure text as a string
};

class NoLauncher final : public platform::Launcher {
 public:
  void open(const std::string&) override {}
};
class NoPageScripts final : public platform::PageScripts {
 public:
  void add(std::string) override {}
};
class NoAppControl final : public platform::AppControl {
 public:
  void restart() override {}
};

// The services a plug-in's set-up needs, with the application's version.
struct TestShell {
  context::AppContext context;
  asio::io_context startup_runtime;
  asio::io_context shell_runtime;
  NoLauncher launcher;
  NoPageScripts page_scripts;
  NoAppControl app_control;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<bridge::ChannelHub> channels = std::make_shared<bridge::ChannelHub>(sink);

  TestShell() { context.package.version = *context::SemVer::parse("1.8.2"); }

  plugins::ShellServices services(platform::Paths paths = {}) {
    return {context,  startup_runtime, shell_runtime, std::move(paths),
            launcher, page_scripts,    app_control,   channels};
  }

  // Handles the call as the router would and waits for its answer.
  Answer call(plugins::Plugin& plugin, const std::string& command, const nlohmann::json& args) {
    return call_with_body(plugin, command, args.dump());
  }
  // The same with the arguments' JSON text as the page sent it.
  Answer call_with_body(plugins::Plugin& plugin, const std::string& command, std::string body) {
    auto state = std::make_shared<Waiter>();
    auto invocation = std::make_shared<bridge::Invocation>(
        bridge::IpcRequest{"plugin:" + std::string(plugin.name()) + "|" + command, std::move(body), {}},
        std::string(plugin.name()), command, bridge::CallScopes{},
        [state](bridge::IpcResponse response) { state->set(std::move(response)); }, channels);
    try {
      if (!plugin.handle(invocation)) invocation->reject("command not found");
    } catch (const std::exception& e) {
      invocation->reject(e.what());
    }
    invocation.reset();
    return state->wait();
  }

 private:
  struct Waiter {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<bridge::IpcResponse> response;
    void set(bridge::IpcResponse r) {
      std::lock_guard lock(mutex);
      response = std::move(r);
      changed.notify_all();
    }
    Answer wait() {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return response.has_value(); });
      if (response->status == 200) return {true, nlohmann::json::parse(response->body)};
      return {false, response->body};
    }
  };
};

}  // namespace dorvel::testing
