/*
 * Builds the shell's plug-ins in a fixed order, passing the analytics key and the test host's
 * updater and analytics options through to their makers; the opener is always made with page links
 * on.
 */
#include "plugins/registry.hpp"

namespace dorvel::plugins {

std::vector<std::unique_ptr<Plugin>> make_plugins(const std::string& analytics_key,
                                                  PluginOptions options) {
  std::vector<std::unique_ptr<Plugin>> list;
  list.push_back(make_fs_plugin());
  list.push_back(make_opener_plugin(true));
  list.push_back(make_sql_plugin());
  list.push_back(make_updater_plugin(std::move(options.updater)));
  list.push_back(make_process_plugin());
  list.push_back(make_analytics_plugin(analytics_key, std::move(options.analytics)));
  return list;
}

}  // namespace dorvel::plugins
