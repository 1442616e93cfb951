#pragma once
// Where the events of an application key go.
#include <optional>
#include <string>
#include <string_view>

namespace dorvel::plugins::analytics {

// "<host>/api/v0/events": `host` when set, else the key's region ("A-EU-…", "A-US-…"). nullopt
// for a key of any other form: its events are not sent.
std::optional<std::string> events_url(std::string_view app_key, std::string_view host);

}  // namespace dorvel::plugins::analytics
