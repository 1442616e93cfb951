#include "plugins/registry.hpp"

namespace dorvel::plugins {

namespace {

class AnalyticsPlugin final : public Plugin {
 public:
  explicit AnalyticsPlugin(std::string app_key) : app_key_(std::move(app_key)) {}
  std::string_view name() const override { return "aptabase"; }
  Dispatch dispatch() const override { return Dispatch::ordered; }
  bool handle(const bridge::InvocationPtr&) override { return false; }

 private:
  std::string app_key_;
};

}  // namespace

std::unique_ptr<Plugin> make_analytics_plugin(std::string app_key) {
  return std::make_unique<AnalyticsPlugin>(std::move(app_key));
}

}  // namespace dorvel::plugins
