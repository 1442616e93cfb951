#include "plugins/registry.hpp"

namespace dorvel::plugins {

namespace {

class FsPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }
  bool handle(const bridge::InvocationPtr&) override { return false; }
};

}  // namespace

std::unique_ptr<Plugin> make_fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace dorvel::plugins
