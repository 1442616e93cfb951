/*
 * Builds, once and on first use, the fixed permission manifests that the capability resolver
 * expands identifiers against. Most groups get one allow- and one deny- permission per command,
 * plus a "default" set made of allow- permissions. Some manifests add hand-written permissions,
 * including scope-only ones that carry a scope and no commands. The "core" manifest holds only a
 * default set, whose members name the default sets of the core sub-manifests.
 */
#include "context/capability_manifests.hpp"

#include <algorithm>

namespace dorvel::context {

namespace {

using Names = std::vector<std::string>;

// Permission names use hyphens while command names keep their underscores, so "read_text_file"
// gets "allow-read-text-file".
std::string hyphenated(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

// Every command gets its "allow-" and "deny-" permission; `default_set` lists the commands whose
// allow permission the default set holds.
Manifest manifest(std::string group, const Names& commands, const Names& default_set) {
  Manifest m;
  m.group = std::move(group);
  for (const auto& command : commands) {
    // Example: command "set_title" gives "allow-set-title", which allows it, and "deny-set-title",
    // which denies it. Neither has a scope.
    m.permissions["allow-" + hyphenated(command)] = Permission{{command}, {}, std::nullopt};
    m.permissions["deny-" + hyphenated(command)] = Permission{{}, {command}, std::nullopt};
  }
  // An empty default list adds no "default" set, so an identifier such as "aptabase:default" fails
  // as an unknown permission.
  if (!default_set.empty()) {
    auto& set = m.sets["default"];
    // Set members stay unqualified; expand prefixes them with the manifest's name when resolving.
    for (const auto& command : default_set) set.push_back("allow-" + hyphenated(command));
  }
  return m;
}


// Each pattern becomes one JSON scope object of a single key, for example {"path": "$TEMP"}.
bridge::ScopeLists allow_list(const char* key, const Names& patterns) {
  bridge::ScopeLists lists;
  for (const auto& pattern : patterns) lists.allow.push_back({{key, pattern}});
  return lists;
}

// The path commands serve as both the command list and the default set.
const Names kPath = {"resolve_directory", "resolve", "normalize", "join",
                     "dirname",           "extname", "basename",  "is_absolute"};
const Names kEvent = {"listen", "unlisten", "emit", "emit_to"};
const Names kWindowQueries = {
    "activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
    "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
    "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
    "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point",
    "outer_position", "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme",
    "title"};
// These commands get permissions but are left out of the window default set, so each one needs its
// own allow- permission.
const Names kWindowChanges = {"close", "set_title", "set_size", "minimize", "maximize", "show", "hide"};
const Names kWebviewDefault = {"get_all_webviews", "webview_position", "webview_size",
                               "internal_toggle_devtools"};
const Names kApp = {"version", "name", "shell_version", "identifier", "bundle_type",
                    "register_listener", "remove_listener", "supports_multiple_windows"};
const Names kImage = {"new", "from_bytes", "from_path", "rgba", "size"};
const Names kMenu = {"new", "append", "prepend", "insert", "remove", "remove_at", "items", "get",
                     "popup", "create_default", "set_as_app_menu", "set_as_window_menu", "text",
                     "set_text", "is_enabled", "set_enabled", "set_accelerator",
                     "set_as_windows_menu_for_nsapp", "set_as_help_menu_for_nsapp", "is_checked",
                     "set_checked", "set_icon"};
const Names kTray = {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip",
                     "set_title", "set_visible", "set_temp_dir_path", "set_icon_as_template",
                     "set_icon_with_as_template", "set_show_menu_on_left_click"};

// a is taken by value, so the caller's list is copied before b is appended.
Names joined(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::map<std::string, Manifest> build() {
  std::map<std::string, Manifest> all;
  all["core:path"] = manifest("path", kPath, kPath);
  all["core:event"] = manifest("event", kEvent, kEvent);
  all["core:window"] = manifest("window", joined(kWindowQueries, kWindowChanges), kWindowQueries);
  // print stays out of the webview default set; the main capability grants it separately through
  // core:webview:allow-print.
  all["core:webview"] = manifest("webview", joined(kWebviewDefault, {"print"}), kWebviewDefault);
  all["core:app"] = manifest("app", joined(kApp, {"app_show", "app_hide"}), kApp);
  all["core:image"] = manifest("image", kImage, kImage);
  all["core:resources"] = manifest("resources", {"close"}, {"close"});
  all["core:menu"] = manifest("menu", kMenu, kMenu);
  all["core:tray"] = manifest("tray", kTray, kTray);

  Manifest core;
  core.group = "core";
  // The members are fully qualified, so expand follows them into the sub-manifests' default sets
  // instead of looking them up inside "core".
  core.sets["default"] = {"core:path:default",    "core:event:default", "core:window:default",
                          "core:webview:default", "core:app:default",   "core:image:default",
                          "core:resources:default", "core:menu:default", "core:tray:default"};
  all["core"] = core;

  // fs is given an empty default list, so it has no default set.
  auto fs = manifest("fs", {"read_file", "read_text_file", "read", "seek", "fstat", "ftruncate",
                            "open", "write", "write_file", "write_text_file", "exists", "mkdir",
                            "remove", "rename", "read_dir", "stat"},
                     {});
  // This replaces the generated allow-write-file, which allowed only write_file, with one that
  // also allows open and write.
  fs.permissions["allow-write-file"] = Permission{{"write_file", "open", "write"}, {}, std::nullopt};
  // This permission has no commands, only a scope, so resolve_capability adds it to the fs global
  // scope instead of turning it into a grant.
  fs.permissions["scope-temp-recursive"] =
      Permission{{}, {}, allow_list("path", {"$TEMP", "$TEMP/**"})};
  all["fs"] = fs;

  auto opener = manifest("opener", {"open_url", "open_path", "reveal_item_in_dir"}, {});
  opener.permissions["allow-default-urls"] =
      Permission{{}, {}, allow_list("url", {"mailto:*", "tel:*", "http://*", "https://*"})};
  // The default set mixes command permissions with the scope-only allow-default-urls.
  opener.sets["default"] = {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"};
  all["opener"] = opener;

  // execute is left out of the sql default set.
  all["sql"] = manifest("sql", {"load", "execute", "select", "close"}, {"close", "load", "select"});
  all["updater"] = manifest("updater", {"check", "download", "install", "download_and_install"},
                            {"check", "download", "install", "download_and_install"});
  all["process"] = manifest("process", {"exit", "restart"}, {"exit", "restart"});
  all["aptabase"] = manifest("aptabase", {"track_event"}, {});
  return all;
}

}  // namespace

// A function-local static: build runs once, on the first call, and concurrent first callers wait
// for it. Later calls return the same map.
const std::map<std::string, Manifest>& permission_manifests() {
  static const auto manifests = build();
  return manifests;
}

}  // namespace dorvel::context
