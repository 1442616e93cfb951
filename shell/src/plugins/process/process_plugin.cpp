#include "plugins/registry.hpp"

namespace dorvel::plugins {

namespace {

class ProcessPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "process"; }
  Dispatch dispatch() const override { return Dispatch::ordered; }
  bool handle(const bridge::InvocationPtr&) override { return false; }
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace dorvel::plugins
