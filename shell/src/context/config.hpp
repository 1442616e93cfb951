#pragma once
// The configuration compiled into the executable: constants, parsed once on the context thread.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/semver.hpp"

namespace dorvel::context {

struct WindowConfig {
  std::string label;
  std::string title;
  std::string url;  // page of the embedded assets
  int width = 0;    // logical pixels
  int height = 0;
  bool center = false;  // no position: the system places the window
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool fullscreen = false;
  bool maximized = false;
  bool zoom_hotkeys = false;
  bool drag_drop = true;
  bool shadow = true;
  bool transparent = false;
  bool always_on_top = false;
  bool private_browsing = false;
  bool javascript = true;
};

struct SecurityConfig {
  std::optional<std::string> csp;      // none
  bool freeze_prototype = false;
  bool asset_protocol = false;         // no serving of local files by URL
  std::vector<std::string> capabilities;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string description;
  std::string package_name;
};

struct Config {
  std::string product_name;
  std::string version;
  std::string identifier;
  SecurityConfig security;
  std::vector<WindowConfig> windows;
  std::string frontend_dist;
  std::string dev_url;
  std::vector<std::string> bundle_icons;
  nlohmann::json plugins;  // sections keyed by plug-in name
};

// The page's origin in the window: the shell's own scheme with a fixed host.
inline constexpr std::string_view kAppScheme = "dorvel";
inline constexpr std::string_view kAppOrigin = "dorvel://localhost";
// Also the desktop's name for the application: its one instance, its entry and its icon.
inline constexpr std::string_view kIdentifier = "com.maelwick.dorvel";

// Every value is a constant; throws std::runtime_error when one that is parsed does not parse.
Config make_config();
PackageInfo make_package_info();

}  // namespace dorvel::context
