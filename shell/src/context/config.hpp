#pragma once
// The configuration compiled into the executable: constants, parsed once on the context thread.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "context/semver.hpp"

namespace dorvel::context {

struct WindowConfig {
  std::string label;
  std::string title;
  std::string url;  // page of the embedded assets
  int width = 0;    // logical pixels
  int height = 0;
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
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string description;
  std::string package_name;
};

struct Config {
  std::string product_name;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::string frontend_dist;
  std::string dev_url;
  std::vector<std::string> bundle_icons;
  nlohmann::json plugins;  // sections keyed by plug-in name
};

}  // namespace dorvel::context
