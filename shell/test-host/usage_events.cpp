/*
 * Both routes share one events array under the mutex: posts append to it, and the read-back
 * serialises it whole.
 */
#include "usage_events.hpp"

namespace dorvel::test_host {

void UsageEvents::add_routes(httplib::Server& server) {
  server.Post("/api/v0/events", [this](const httplib::Request& request, httplib::Response& response) {
    // Parsing without exceptions gives a discarded value on bad JSON, which fails the array check;
    // that, or a missing App-Key, gets 400 and records nothing.
    auto batch = nlohmann::json::parse(request.body, nullptr, false);
    if (!batch.is_array() || request.get_header_value("App-Key").empty()) {
      response.status = 400;
      return;
    }
    std::lock_guard lock(mutex_);
    for (auto& event : batch) events_.push_back(std::move(event));
  });
  server.Get("/__test/events", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    response.set_content(events_.dump(), "application/json");
  });
}

}  // namespace dorvel::test_host
