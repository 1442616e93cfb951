/*
 * Checks what resolve_capability makes of the main capability: its permission list, the allowed
 * command keys per plug-in group, each grant's scope number and window, the command and global
 * scope patterns, and refusal of unknown identifiers or bad window patterns. tables() resolves
 * once and every test reads that result. Command keys take the form "plugin:<group>|<command>",
 * which commands_of splits at the group's prefix.
 */
#include "context/capability_tables.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace dorvel::context;

namespace {

const CapabilityTables& tables() {
  // A function-local static resolves on first use and is then shared by every test.
  static const auto resolved = resolve_capability(main_capability());
  return resolved;
}

std::set<std::string> commands_of(const std::string& group) {
  std::set<std::string> out;
  std::string prefix = "plugin:" + group + "|";
  for (const auto& [key, grants] : tables().allowed)
    if (key.rfind(prefix, 0) == 0) out.insert(key.substr(prefix.size()));
  return out;
}

std::vector<std::string> patterns(const dorvel::bridge::ScopeLists& lists, const char* kind) {
  std::vector<std::string> out;
  // at throws when an allow object lacks the field, failing the test instead of reading null.
  for (const auto& object : lists.allow) out.push_back(object.at(kind).get<std::string>());
  return out;
}

}  // namespace

TEST(CapabilityTables, TheCapabilityHoldsItsFifteenEntriesInOrder) {
  const auto capability = main_capability();
  std::vector<std::string> identifiers;
  for (const auto& entry : capability.permissions) identifiers.push_back(entry.identifier);
  EXPECT_EQ(identifiers, (std::vector<std::string>{
                             "core:default", "core:webview:allow-print", "opener:default", "opener:allow-open-url",
                             "opener:allow-open-path", "fs:allow-write-file", "fs:scope-temp-recursive",
                             "sql:default", "sql:allow-load", "sql:allow-execute", "sql:allow-select",
                             "sql:allow-close", "updater:default", "process:allow-restart",
                             "aptabase:allow-track-event"}));
  EXPECT_EQ(identifiers.size(), 15u);
}

TEST(CapabilityTables, AdmitsExactlyTheListedCommandsPerGroup) {
  // Each group must match its set exactly; with the sum here and the table size both 109, no key
  // outside these groups can exist.
  const std::map<std::string, std::set<std::string>> expected = {
      {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
               "supports_multiple_windows", "version", "shell_version"}},
      {"aptabase", {"track_event"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"open", "write", "write_file"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items",
                "new", "popup", "prepend", "remove", "remove_at", "set_accelerator",
                "set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_window_menu",
                "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
                "set_text", "text"}},
      {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                "resolve_directory"}},
      {"process", {"restart"}},
      {"resources", {"close"}},
      {"sql", {"close", "execute", "load", "select"}},
      {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
                "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "print", "webview_position",
                   "webview_size"}},
      {"window", {"activity_name", "available_monitors", "current_monitor", "cursor_position",
                  "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
                  "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
                  "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
                  "is_minimized", "is_resizable", "is_visible", "monitor_from_point",
                  "outer_position", "outer_size", "primary_monitor", "scale_factor",
                  "scene_identifier", "theme", "title"}},
  };
  std::size_t total = 0;
  for (const auto& [group, commands] : expected) {
    EXPECT_EQ(commands_of(group), commands) << group;
    total += commands.size();
  }
  EXPECT_EQ(total, 109u);
  EXPECT_EQ(tables().allowed.size(), 109u);
  // No permission in this capability denies anything.
  EXPECT_TRUE(tables().denied.empty());
}

TEST(CapabilityTables, GrantsCarryTheirCountsAndScopeNumbers) {
  struct Case {
    std::string key;
    // A key granted by two permissions carries two grants; a scope number, when present, is the
    // key into command_scopes, e.g. open_url's second grant uses scope 1.
    std::vector<std::optional<std::uint32_t>> scopes;  // one per grant, in entry order
  };
  const std::vector<Case> cases = {
      {"plugin:sql|load", {std::nullopt, std::nullopt}},
      {"plugin:sql|select", {std::nullopt, std::nullopt}},
      {"plugin:sql|close", {std::nullopt, std::nullopt}},
      {"plugin:sql|execute", {std::nullopt}},
      {"plugin:opener|open_url", {std::nullopt, 1u}},
      {"plugin:opener|open_path", {2u}},
      {"plugin:fs|write_file", {std::nullopt}},
      {"plugin:webview|print", {std::nullopt}},
  };
  for (const auto& c : cases) {
    const auto& grants = tables().allowed.at(c.key);
    ASSERT_EQ(grants.size(), c.scopes.size()) << c.key;
    for (std::size_t i = 0; i < grants.size(); ++i) {
      EXPECT_EQ(grants[i].scope, c.scopes[i]) << c.key << " grant " << i;
      // Each grant is marked local, limited to the window "main", with no webview list.
      EXPECT_TRUE(grants[i].local);
      EXPECT_EQ(grants[i].windows, std::vector<std::string>{"main"});
      EXPECT_TRUE(grants[i].webviews.empty());
    }
  }
}

TEST(CapabilityTables, ScopesHoldTheirPatternsAndNoDenyLists) {
  const auto& t = tables();
  // Only scopes 1 and 2 exist: the URL patterns used by open_url and the path pattern used by
  // open_path.
  ASSERT_EQ(t.command_scopes.size(), 2u);
  EXPECT_EQ(patterns(t.command_scopes.at(1), "url"),
            (std::vector<std::string>{"file://**", "https://**", "http://**"}));
  EXPECT_EQ(patterns(t.command_scopes.at(2), "path"), std::vector<std::string>{"**"});
  ASSERT_EQ(t.global_scopes.size(), 2u);
  // Global scopes are keyed by plug-in: fs allows $TEMP and everything under it, opener these URL
  // forms.
  EXPECT_EQ(patterns(t.global_scopes.at("fs"), "path"),
            (std::vector<std::string>{"$TEMP", "$TEMP/**"}));
  EXPECT_EQ(patterns(t.global_scopes.at("opener"), "url"),
            (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  for (const auto& [n, scope] : t.command_scopes) EXPECT_TRUE(scope.deny.empty()) << n;
  for (const auto& [name, scope] : t.global_scopes) EXPECT_TRUE(scope.deny.empty()) << name;
}

TEST(CapabilityTables, RefusesUnknownIdentifiersAndBadPatterns) {
  // An unknown permission, an unknown plug-in, an identifier with no colon and one with an empty
  // trailing part each throw.
  for (const char* identifier : {"sql:allow-drop", "nope:default", "sql", "core:window:"}) {
    auto capability = main_capability();
    capability.permissions.push_back({identifier, std::nullopt});
    EXPECT_THROW(resolve_capability(capability), std::invalid_argument) << identifier;
  }
  auto capability = main_capability();
  // A window pattern with an unclosed bracket is refused as well.
  capability.windows = {"ma[in"};
  EXPECT_THROW(resolve_capability(capability), std::invalid_argument);
}
