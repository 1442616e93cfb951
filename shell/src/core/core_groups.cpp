/*
 * Builds the core command groups. PathGroup answers only resolve_directory, and only for the
 * temporary directory, whose private folder it checks again on each call. AppGroup replies with
 * the version, name and identifier it copied at setup. UnavailableGroup rejects every command of
 * the group it is named after. These three classes return true from handle and declare ordered
 * dispatch, so every command they receive gets an answer.
 */
#include "core/core_groups.hpp"

#include "context/app_context.hpp"
#include "core/channel_group.hpp"
#include "platform/private_files.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::core {

namespace {

// The base directory code of the temporary directory; the front end asks for no other.
constexpr int kTempDirectory = 12;

void not_available(bridge::Invocation& call) {
  call.reject("command " + call.full_command() + " is not available in this shell");
}

// A group the capability admits but whose commands nothing in this application calls.
class UnavailableGroup final : public plugins::Plugin {
 public:
  explicit UnavailableGroup(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  plugins::Dispatch dispatch() const override { return plugins::Dispatch::ordered; }
  bool handle(const bridge::InvocationPtr& call) override {
    not_available(*call);
    return true;
  }

 private:
  std::string name_;
};

class PathGroup final : public plugins::Plugin {
 public:
  std::string_view name() const override { return "path"; }
  plugins::Dispatch dispatch() const override { return plugins::Dispatch::ordered; }
  void setup(const nlohmann::json&, plugins::ShellServices& services) override {
    temp_dir_ = services.paths.temp_dir;
  }
  bool handle(const bridge::InvocationPtr& call) override {
    if (call->command() != "resolve_directory") {
      not_available(*call);
      return true;
    }
    // Any code other than 12 is rejected.
    auto directory = call->arg<int>("directory");
    if (directory != kTempDirectory) {
      call->reject("resolve_directory: base directory " + std::to_string(directory) + " is not available in this shell");
      return true;
    }
    // Made again when a cleaner of the system's folder took it away meanwhile.
    switch (platform::own_private_dir(temp_dir_)) {
      // Only a folder confirmed as this account's own is handed to the page.
      case platform::PrivateDir::own:
        call->resolve(temp_dir_.string());
        break;
      case platform::PrivateDir::parent_missing:
        // The parent is named because the folder cannot exist without it.
        call->reject("resolve_directory: the temporary directory " + temp_dir_.parent_path().string() +
                     " does not exist");
        break;
      case platform::PrivateDir::not_own:
        call->reject("resolve_directory: the temporary directory " + temp_dir_.string() + " is not this account's own");
        break;
    }
    return true;
  }

 private:
  std::filesystem::path temp_dir_;
};

class AppGroup final : public plugins::Plugin {
 public:
  std::string_view name() const override { return "app"; }
  plugins::Dispatch dispatch() const override { return plugins::Dispatch::ordered; }
  void setup(const nlohmann::json&, plugins::ShellServices& services) override {
    // Copied once at setup, so handle never reads the context again.
    version_ = services.context.package.version.to_string();
    name_ = services.context.package.name;
    identifier_ = services.context.config.identifier;
  }
  bool handle(const bridge::InvocationPtr& call) override {
    const auto& command = call->command();
    if (command == "version") call->resolve(version_);
    else if (command == "name") call->resolve(name_);
    else if (command == "identifier") call->resolve(identifier_);
    else not_available(*call);
    return true;
  }

 private:
  std::string version_;
  std::string name_;
  std::string identifier_;
};

}  // namespace

std::vector<std::unique_ptr<plugins::Plugin>> make_core_groups() {
  std::vector<std::unique_ptr<plugins::Plugin>> groups;
  groups.push_back(std::make_unique<PathGroup>());
  // The order here is the order of registration: path, event, window, webview, app, resources,
  // image, menu, then the channel group.
  for (const char* name : {"event", "window", "webview"}) groups.push_back(std::make_unique<UnavailableGroup>(name));
  groups.push_back(std::make_unique<AppGroup>());
  for (const char* name : {"resources", "image", "menu"}) groups.push_back(std::make_unique<UnavailableGroup>(name));
  groups.push_back(make_channel_group());
  return groups;
}

}  // namespace dorvel::core
