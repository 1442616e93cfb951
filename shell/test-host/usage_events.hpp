#pragma once
// The analytics service's events route, so the host can stand in for the service
// (--analytics-host self), and the read-back of what it received under /__test/.
#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>

namespace dorvel::test_host {

class UsageEvents {
 public:
  // POST /api/v0/events records the batch's events; GET /__test/events answers all of them.
  void add_routes(httplib::Server& server);

 private:
  std::mutex mutex_;
  nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace dorvel::test_host
