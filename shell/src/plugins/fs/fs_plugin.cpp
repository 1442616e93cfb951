/*
 * Handles only the "write_file" command. `setup` builds the `$TEMP` glob variable. Each call first
 * runs `check_write` on the path header against the call's path scopes. It then writes the body
 * with `write_whole_file`, using options parsed from the options header. Any refusal or failure
 * rejects the call with a text quoting the decoded path; otherwise it resolves to null.
 */
#include <nlohmann/json.hpp>

#include "bridge/json_nesting.hpp"
#include "plugins/fs/file_writer.hpp"
#include "plugins/fs/write_check.hpp"
#include "plugins/registry.hpp"
#include "plugins/scope_patterns.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::plugins {

namespace {

namespace stdfs = std::filesystem;

// An absent or unreadable header means the defaults.
fs::WriteOptions read_options(const std::optional<std::string>& header) {
  fs::WriteOptions options;
  if (!header) return options;
  auto json = bridge::parse_page_json(*header);
  if (!json.is_object()) return options;
  auto flag = [&json](const char* key, bool fallback) {
    auto it = json.find(key);
    // A non-boolean value keeps the default: {"append":"yes"} leaves `append` false.
    return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
  };
  options.append = flag("append", options.append);
  options.create = flag("create", options.create);
  // The header spells this key "createNew".
  options.create_new = flag("createNew", options.create_new);
  return options;
}

std::string failure_text(const fs::WriteFailure& failure, const std::string& shown) {
  const char* what = failure.stage == fs::WriteStage::open ? "failed to open file at path: "
                                                           : "failed to write bytes to file at path: ";
  // For example: "failed to write bytes to file at path: /tmp/a with error: No space left on
  // device".
  return what + shown + " with error: " + failure.error.message();
}

class FsPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "fs"; }

  // "$TEMP" stands for the temporary directory both as named and as resolved, so a write
  // checked on its real path passes when the directory itself lies behind a link.
  void setup(const nlohmann::json&, ShellServices& services) override {
    auto named = services.paths.temp_dir.lexically_normal();
    std::error_code ec;
    // On an error only the named form is kept.
    auto resolved = stdfs::weakly_canonical(named, ec);
    GlobVariable temp{"$TEMP", {named.string()}};
    // The resolved form is added only when it differs, so there are no duplicate values.
    if (!ec && resolved != named) temp.values.push_back(resolved.string());
    variables_ = {std::move(temp)};
  }

  bool handle(const bridge::InvocationPtr& call) override {
    // Returning false means this plugin did not take the command.
    if (call->command() != "write_file") return false;
    write_file(*call);
    return true;
  }

 private:
  void write_file(bridge::Invocation& call) const {
    auto checked = fs::check_write(call.header("path"), scope_patterns(call.scopes(), "path"), variables_);
    if (!checked.destination) return call.reject(checked.error);
    // The destination is already a real path, so the writer's refusal to follow a link in the last
    // component covers any link placed after the check.
    auto failure = fs::write_whole_file(*checked.destination, call.body(), read_options(call.header("options")));
    if (failure) return call.reject(failure_text(*failure, checked.shown));
    call.resolve(nullptr);
  }

  std::vector<GlobVariable> variables_;
};

}  // namespace

std::unique_ptr<Plugin> make_fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace dorvel::plugins
