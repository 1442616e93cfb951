/*
 * Checks the built command check: check takes a command key and a Caller and answers the command
 * and global scopes when the caller may run the command, or nothing. The main window, on its own
 * origin and in its top frame, is admitted to the listed commands; other windows, other origins,
 * sub-frames and unlisted commands are refused.
 */
#include "context/capability.hpp"

#include <gtest/gtest.h>

using dorvel::bridge::Caller;

namespace {

const dorvel::bridge::CommandCheck& check() {
  // Built once and shared by every test.
  static const auto instance = dorvel::context::build_command_check();
  return *instance;
}

Caller main_window() { return Caller{"main", "main", true, true}; }

std::vector<std::string> urls(const std::vector<nlohmann::json>& objects) {
  std::vector<std::string> out;
  for (const auto& object : objects) out.push_back(object.at("url").get<std::string>());
  return out;
}

}  // namespace

TEST(CommandCheck, AdmitsTheMainWindowOnItsOwnPage) {
  for (const char* key : {"plugin:sql|load", "plugin:sql|execute", "plugin:sql|select",
                          "plugin:sql|close", "plugin:path|resolve_directory",
                          "plugin:fs|write_file", "plugin:updater|check",
                          "plugin:updater|download_and_install", "plugin:process|restart",
                          "plugin:aptabase|track_event", "plugin:webview|print",
                          "plugin:tray|set_title"}) {
    auto scopes = check().check(key, main_window());
    ASSERT_TRUE(scopes) << key;
    // None of these commands has a command scope, so its allow list is empty.
    EXPECT_TRUE(scopes->command.allow.empty()) << key;
  }
}

TEST(CommandCheck, RefusesOtherCallersAndUnlistedCommands) {
  struct Case {
    const char* what;
    const char* key;
    Caller caller;
  };
  const std::vector<Case> cases = {
      {"another origin", "plugin:sql|execute", Caller{"main", "main", false, true}},
      {"another window", "plugin:sql|execute", Caller{"settings", "settings", true, true}},
      {"a sub-frame", "plugin:sql|execute", Caller{"main", "main", true, false}},
      {"process exit", "plugin:process|exit", main_window()},
      {"fs read", "plugin:fs|read", main_window()},
      {"fs read_file", "plugin:fs|read_file", main_window()},
      {"fs seek", "plugin:fs|seek", main_window()},
      {"fs fstat", "plugin:fs|fstat", main_window()},
      {"fs ftruncate", "plugin:fs|ftruncate", main_window()},
      {"unknown plug-in", "plugin:shell|execute", main_window()},
      {"not a command key", "sql|execute", main_window()},
  };
  // fs commands other than the write ones are refused although fs is listed, and a key without the
  // plugin: prefix is refused too.
  for (const auto& c : cases) EXPECT_FALSE(check().check(c.key, c.caller)) << c.what;
}

TEST(CommandCheck, HandsThePluginItsCommandAndGlobalScopes) {
  auto open_url = check().check("plugin:opener|open_url", main_window());
  ASSERT_TRUE(open_url);
  // open_url gets its command scope's URL patterns and the opener's global ones, each in table
  // order.
  EXPECT_EQ(urls(open_url->command.allow),
            (std::vector<std::string>{"file://**", "https://**", "http://**"}));
  EXPECT_EQ(urls(open_url->global.allow),
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));

  auto write = check().check("plugin:fs|write_file", main_window());
  ASSERT_TRUE(write);
  EXPECT_TRUE(write->command.allow.empty());
  ASSERT_EQ(write->global.allow.size(), 2u);
  EXPECT_EQ(write->global.allow[1].at("path"), "$TEMP/**");

  auto load = check().check("plugin:sql|load", main_window());
  ASSERT_TRUE(load);
  // sql has no global scope, so its list is empty.
  EXPECT_TRUE(load->global.allow.empty());
}
