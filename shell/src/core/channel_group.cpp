/*
 * Serves the "__channel" group. A "fetch" call asks the hub captured in setup for the payload
 * under the given key and resolves the call with that payload parsed as JSON. Any other command
 * returns false and is left unhandled here.
 */
#include "core/channel_group.hpp"

#include "plugins/shell_services.hpp"

namespace dorvel::core {

namespace {

class ChannelGroup final : public plugins::Plugin {
 public:
  std::string_view name() const override { return "__channel"; }
  void setup(const nlohmann::json&, plugins::ShellServices& services) override {
    hub_ = services.channels;
  }
  bool handle(const bridge::InvocationPtr& call) override {
    if (call->command() != "fetch") return false;
    auto key = call->arg<std::uint64_t>("key");
    // Without a hub from setup, every key is reported as not found.
    auto payload = hub_ ? hub_->take(key) : std::nullopt;
    if (!payload) {
      call->reject("channel payload " + std::to_string(key) + " not found");
      return true;
    }
    call->resolve(nlohmann::json::parse(*payload));
    return true;
  }

 private:
  std::shared_ptr<bridge::ChannelHub> hub_;
};

}  // namespace

std::unique_ptr<plugins::Plugin> make_channel_group() { return std::make_unique<ChannelGroup>(); }

}  // namespace dorvel::core
