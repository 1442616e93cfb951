#include "core/core_groups.hpp"

#include "core/channel_group.hpp"

namespace dorvel::core {

namespace {

// A group the capability admits but whose commands nothing in this application calls.
class NamedGroup final : public plugins::Plugin {
 public:
  explicit NamedGroup(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  plugins::Dispatch dispatch() const override { return plugins::Dispatch::ordered; }
  bool handle(const bridge::InvocationPtr&) override { return false; }

 private:
  std::string name_;
};

}  // namespace

std::vector<std::unique_ptr<plugins::Plugin>> make_core_groups() {
  std::vector<std::unique_ptr<plugins::Plugin>> groups;
  for (const char* name : {"path", "event", "window", "webview", "app", "resources", "image", "menu"})
    groups.push_back(std::make_unique<NamedGroup>(name));
  groups.push_back(make_channel_group());
  return groups;
}

}  // namespace dorvel::core
