/*
 * Finds where an application key's events go. `region_of` checks that the key has the form
 * "A-<region>-<id>". An explicit host then wins over the region; otherwise only EU and US map to a
 * known base.
 */
#include "plugins/analytics/service_host.hpp"

namespace dorvel::plugins::analytics {

namespace {

std::optional<std::string_view> region_host(std::string_view region) {
  if (region == "EU") return "https://eu.aptabase.com";
  if (region == "US") return "https://us.aptabase.com";
  return std::nullopt;
}

// "A-<region>-<id>"
std::optional<std::string_view> region_of(std::string_view key) {
  if (key.substr(0, 2) != "A-") return std::nullopt;
  key.remove_prefix(2);
  auto dash = key.find('-');
  // This rejects an empty region or id: "A--x" and "A-EU-" give nullopt.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == key.size()) return std::nullopt;
  // A second dash is refused: "A-EU-abc" gives "EU", but "A-EU-a-b" gives nullopt.
  if (key.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  return key.substr(0, dash);
}

}  // namespace

std::optional<std::string> events_url(std::string_view app_key, std::string_view host) {
  auto region = region_of(app_key);
  if (!region) return std::nullopt;
  std::string base;
  if (!host.empty()) {
    base = host;
  } else if (auto known = region_host(*region)) {
    base = *known;
  } else {
    return std::nullopt;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/api/v0/events";
}

}  // namespace dorvel::plugins::analytics
