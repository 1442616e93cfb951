#pragma once
// Every start shows its window or ends, within a bound: a session bus that accepts and never
// answers holds the toolkit's initialisation for ever, and a start that waits on it would leave the
// practice with no window and no word. A start still under way at the bound reports on standard
// error what it was doing and ends with exit code 101.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace dorvel_lib {

inline constexpr std::chrono::seconds kStartupBound{30};

class StartupWatchdog {
 public:
  StartupWatchdog(std::chrono::milliseconds bound, std::string_view first_step);
  ~StartupWatchdog();
  StartupWatchdog(const StartupWatchdog&) = delete;
  StartupWatchdog& operator=(const StartupWatchdog&) = delete;

  // What the start does now, for the report.
  void step(std::string_view what);
  // The window is shown: the start is over.
  void started();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string step_;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace dorvel_lib
