#pragma once
// The plug-ins, made in the order the shell registers them.
#include <memory>
#include <string>
#include <vector>

#include "plugins/analytics/analytics_options.hpp"
#include "plugins/plugin.hpp"
#include "plugins/updater/updater_options.hpp"

namespace dorvel::plugins {

std::unique_ptr<Plugin> make_fs_plugin();
std::unique_ptr<Plugin> make_opener_plugin(bool open_page_links);
std::unique_ptr<Plugin> make_sql_plugin();
std::unique_ptr<Plugin> make_updater_plugin(UpdaterOptions options = {});
std::unique_ptr<Plugin> make_process_plugin();
std::unique_ptr<Plugin> make_analytics_plugin(std::string app_key, AnalyticsOptions options = {});

// What the test host overrides; the defaults are the application's behaviour.
struct PluginOptions {
  UpdaterOptions updater;
  AnalyticsOptions analytics;
};

// File system, opener (page links on), SQL, updater, process, analytics.
std::vector<std::unique_ptr<Plugin>> make_plugins(const std::string& analytics_key,
                                                  PluginOptions options = {});

}  // namespace dorvel::plugins
