#include <stdexcept>

#include "plugins/registry.hpp"

namespace dorvel::plugins {

namespace {

class UpdaterPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "updater"; }

  void setup(const nlohmann::json& section, ShellServices&) override {
    if (!section.is_object() || !section.contains("pubkey") || !section["pubkey"].is_string() ||
        section["pubkey"].get_ref<const std::string&>().empty())
      throw std::runtime_error("updater: the configuration has no public key");
    const auto& endpoints = section.value("endpoints", nlohmann::json::array());
    for (const auto& endpoint : endpoints)
      if (!endpoint.is_string() || endpoint.get_ref<const std::string&>().rfind("https://", 0) != 0)
        throw std::runtime_error("updater: the update endpoint must use https");
  }

  bool handle(const bridge::InvocationPtr&) override { return false; }
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace dorvel::plugins
