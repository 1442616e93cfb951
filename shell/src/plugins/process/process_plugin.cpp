#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::plugins {

namespace {

// Only `restart`: the capability refuses `exit`, so this plug-in does not offer it.
class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  Dispatch dispatch() const override { return Dispatch::ordered; }

  void setup(const nlohmann::json&, ShellServices& services) override { app_control_ = &services.app_control; }

  bool handle(const bridge::InvocationPtr& call) override {
    if (call->command() != "restart") return false;
    // The page hears its answer before the exit hooks end this process.
    call->resolve(nullptr);
    app_control_->restart();
    return true;
  }

 private:
  platform::AppControl* app_control_ = nullptr;
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace dorvel::plugins
