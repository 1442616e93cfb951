/*
 * Checks that make_plugins builds exactly six plug-ins, with these names, in this order.
 */
#include "plugins/registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Registry, MakesTheSixPluginsInTheirRegistrationOrder) {
  std::vector<std::string> names;
  for (const auto& plugin : dorvel::plugins::make_plugins("A-EU-7762053981")) names.emplace_back(plugin->name());
  EXPECT_EQ(names, (std::vector<std::string>{"fs", "opener", "sql", "updater", "process", "aptabase"}));
}
