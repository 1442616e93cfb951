/*
 * Builds a plugin that queues events the page tracks and has a sender post them to the analytics
 * host at its interval. Setup resolves the host and the events URL. When the key yields no URL,
 * setup leaves the queue and sender null, and tracking calls are then accepted and dropped. On
 * exit the periodic sending stops, and one last flush may wait up to the configured exit wait.
 * Setup must run before handle for any event to be kept.
 */
#include <stdexcept>

#include "context/app_context.hpp"
#include "context/build_settings.hpp"
#include "net/https_client.hpp"
#include "plugins/analytics/event_queue.hpp"
#include "plugins/analytics/event_sender.hpp"
#include "plugins/analytics/service_host.hpp"
#include "plugins/analytics/system_props.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::plugins {

namespace {

using namespace analytics;

class AnalyticsPlugin final : public Plugin {
 public:
  AnalyticsPlugin(std::string app_key, AnalyticsOptions options)
      : app_key_(std::move(app_key)), options_(std::move(options)) {}
  // This stops the sender when exit never ran. After on_exit, stop is called a second time.
  ~AnalyticsPlugin() override {
    if (sender_) sender_->stop();
  }

  std::string_view name() const override { return "aptabase"; }
  Dispatch dispatch() const override { return Dispatch::ordered; }

  void setup(const nlohmann::json&, ShellServices& services) override {
    const std::string host =
        options_.host.empty() ? std::string(context::build::kAnalyticsHost) : options_.host;
    auto url = events_url(app_key_, host);
    if (!url) return;  // a key of another form: nothing is sent
    // A URL the client would refuse makes setup throw instead of silently sending nothing.
    if (!net::url_allowed(*url, true))
      throw std::runtime_error("aptabase: the analytics host must use https: " + host);
    queue_ =
        std::make_shared<EventQueue>(system_props(services.context.package.version.to_string()));
    sender_ =
        std::make_shared<EventSender>(services.startup_runtime, *url, app_key_, options_, queue_);
    sender_->start();
  }

  bool handle(const bridge::InvocationPtr& call) override {
    if (call->command() != "track_event") return false;
    const auto name = call->arg<std::string>("name");
    const auto props = call->optional_arg<nlohmann::json>("props").value_or(nlohmann::json());
    // Absent props become null, which is kept. An array or a string is rejected before anything is
    // queued.
    if (!props.is_null() && !props.is_object())
      throw bridge::InvalidArgs(call->invalid_args("props", "expected an object"));
    if (queue_) queue_->push(name, props, EventQueue::Clock::now());
    call->resolve(nullptr);
    return true;
  }

  void on_exit() override {
    if (!sender_) return;
    sender_->stop();
    sender_->flush(std::chrono::steady_clock::now() + options_.exit_wait);
  }

 private:
  const std::string app_key_;
  const AnalyticsOptions options_;
  std::shared_ptr<EventQueue> queue_;
  std::shared_ptr<EventSender> sender_;
};

}  // namespace

std::unique_ptr<Plugin> make_analytics_plugin(std::string app_key, AnalyticsOptions options) {
  return std::make_unique<AnalyticsPlugin>(std::move(app_key), std::move(options));
}

}  // namespace dorvel::plugins
