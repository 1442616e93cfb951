#include "plugins/registry.hpp"

namespace dorvel::plugins {

namespace {

class SqlPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "sql"; }
  bool handle(const bridge::InvocationPtr&) override { return false; }
};

}  // namespace

std::unique_ptr<Plugin> make_sql_plugin() { return std::make_unique<SqlPlugin>(); }

}  // namespace dorvel::plugins
