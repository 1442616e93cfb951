/*
 * Checks events_url: keys whose region is EU or US map to that region's events URL, and a
 * non-empty host replaces the region's host. Other regions and malformed keys give no URL, and an
 * empty key gives none even when a host is set.
 */
#include "plugins/analytics/service_host.hpp"

#include <gtest/gtest.h>

namespace {

using dorvel::plugins::analytics::events_url;

TEST(ServiceHost, FollowsTheKeysRegionUnlessAHostIsSet) {
  struct Case {
    const char* key;
    const char* host;
    std::optional<std::string> url;
  } cases[] = {
      {"A-EU-7762053981", "", "https://eu.aptabase.com/api/v0/events"},
      {"A-US-1234567890", "", "https://us.aptabase.com/api/v0/events"},
      {"A-EU-7762053981", "https://127.0.0.1:8443/", "https://127.0.0.1:8443/api/v0/events"},
      {"A-DEV-1234567890", "", std::nullopt},
      {"A-SH-1234567890", "", std::nullopt},
      {"A-EU-", "", std::nullopt},
      {"A-EU", "", std::nullopt},
      {"B-EU-1234567890", "", std::nullopt},
      {"A-EU-12-34", "", std::nullopt},
      {"", "https://127.0.0.1:8443", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(events_url(c.key, c.host), c.url) << c.key << " " << c.host;
}

}  // namespace
