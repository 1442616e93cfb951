#pragma once
// What the test host and the tests set; the defaults are the application's behaviour.
#include <chrono>
#include <string>

namespace dorvel::plugins {

struct AnalyticsOptions {
  std::string host{};  // empty: the build setting; when that is empty too, the key's region
  std::chrono::milliseconds interval{60000};  // between two sendings of the queue
  std::chrono::milliseconds exit_wait{5000};  // how long the exit may wait for the last sending
  std::string ca_file{};                      // trusted instead of the system's store when set
};

}  // namespace dorvel::plugins
