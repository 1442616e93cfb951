#include "plugins/registry.hpp"

namespace dorvel::plugins {

namespace {

class OpenerPlugin final : public Plugin {
 public:
  explicit OpenerPlugin(bool open_page_links) : open_page_links_(open_page_links) {}
  std::string_view name() const override { return "opener"; }
  bool handle(const bridge::InvocationPtr&) override { return false; }

 private:
  bool open_page_links_;
};

}  // namespace

std::unique_ptr<Plugin> make_opener_plugin(bool open_page_links) {
  return std::make_unique<OpenerPlugin>(open_page_links);
}

}  // namespace dorvel::plugins
