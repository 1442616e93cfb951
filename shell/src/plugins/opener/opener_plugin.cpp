#include <filesystem>

#include "plugins/opener/page_link_script.hpp"
#include "plugins/registry.hpp"
#include "plugins/scope_patterns.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::plugins {

namespace {

std::string refusal(std::string_view what, const std::string& target) {
  return "Not allowed to open " + std::string(what) + " " + target;
}

// Naming the program to open with would let page script run any program on a file it wrote;
// the front end never passes it, so the key itself is refused, whatever its value.
bool names_a_program(const bridge::Invocation& call) { return call.args().contains("with"); }

std::string with_refusal(const bridge::Invocation& call) { return "with is not accepted by " + call.command(); }

class OpenerPlugin final : public Plugin {
 public:
  explicit OpenerPlugin(bool open_page_links) : open_page_links_(open_page_links) {}
  std::string_view name() const override { return "opener"; }

  void setup(const nlohmann::json&, ShellServices& services) override {
    launcher_ = &services.launcher;
    if (open_page_links_) services.page_scripts.add(std::string(page_link_script()));
  }

  bool handle(const bridge::InvocationPtr& call) override {
    const auto& command = call->command();
    if (command == "open_url") open_url(*call);
    else if (command == "open_path") open_path(*call);
    else if (command == "reveal_item_in_dir") reveal_item_in_dir(*call);
    else return false;
    return true;
  }

 private:
  void open_url(bridge::Invocation& call) const {
    if (names_a_program(call)) return call.reject(with_refusal(call));
    auto url = call.arg<std::string>("url");
    if (!url_admitted(scope_patterns(call.scopes(), "url"), url)) return call.reject(refusal("url", url));
    launch(call, url);
  }

  // Paths are checked in their normal form: a ".." must not walk out of an allowed folder.
  void open_path(bridge::Invocation& call) const {
    if (names_a_program(call)) return call.reject(with_refusal(call));
    auto path = call.arg<std::string>("path");
    auto normal = std::filesystem::path(path).lexically_normal().string();
    if (!path_admitted(scope_patterns(call.scopes(), "path"), normal)) return call.reject(refusal("path", path));
    launch(call, normal);
  }

  // Shows the folder that holds the item; the capability grants this without a scope.
  void reveal_item_in_dir(bridge::Invocation& call) const {
    std::filesystem::path path(call.arg<std::string>("path"));
    std::error_code ec;
    auto real = std::filesystem::canonical(path, ec);
    if (ec) return call.reject("failed to reveal " + path.string() + ": " + ec.message());
    launch(call, real.parent_path().string());
  }

  void launch(bridge::Invocation& call, const std::string& target) const {
    try {
      launcher_->open(target);
    } catch (const std::exception& e) {
      return call.reject(e.what());
    }
    call.resolve(nullptr);
  }

  bool open_page_links_;
  platform::Launcher* launcher_ = nullptr;
};

}  // namespace

std::unique_ptr<Plugin> make_opener_plugin(bool open_page_links) {
  return std::make_unique<OpenerPlugin>(open_page_links);
}

}  // namespace dorvel::plugins
