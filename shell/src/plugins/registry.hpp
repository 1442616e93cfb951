#pragma once
// The six plug-ins, made in the order the shell registers them.
#include <memory>
#include <string>
#include <vector>

#include "plugins/plugin.hpp"

namespace dorvel::plugins {

std::unique_ptr<Plugin> make_fs_plugin();
std::unique_ptr<Plugin> make_opener_plugin(bool open_page_links);
std::unique_ptr<Plugin> make_sql_plugin();
std::unique_ptr<Plugin> make_updater_plugin();
std::unique_ptr<Plugin> make_process_plugin();
std::unique_ptr<Plugin> make_analytics_plugin(std::string app_key);

// File system, opener (page links on), SQL, updater, process, analytics.
std::vector<std::unique_ptr<Plugin>> make_plugins(const std::string& analytics_key);

}  // namespace dorvel::plugins
