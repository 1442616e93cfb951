/*
 * A separate thread waits up to `bound` for started(). If started() never comes, it calls fatal
 * with the step last recorded by step(). The mutex guards both the step text and the flag.
 */
#include "lib/startup_watchdog.hpp"

#include "lib/fatal.hpp"

namespace dorvel_lib {

StartupWatchdog::StartupWatchdog(std::chrono::milliseconds bound, std::string_view first_step)
    : step_(first_step) {
  thread_ = std::thread([this, bound] {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a started() that came before the wait began.
    if (changed_.wait_for(lock, bound, [this] { return started_; })) return;
    // Whole seconds only: a bound of 1500 ms is reported as 1 s.
    fatal("the start did not finish within " + std::to_string(bound.count() / 1000) +
          " s; it was still " + step_);
  });
}

StartupWatchdog::~StartupWatchdog() {
  // Marking the start over wakes the thread so that join cannot block until the bound.
  started();
  thread_.join();
}

void StartupWatchdog::step(std::string_view what) {
  std::lock_guard lock(mutex_);
  step_ = what;
}

void StartupWatchdog::started() {
  {
    std::lock_guard lock(mutex_);
    started_ = true;
  }
  changed_.notify_all();
}

}  // namespace dorvel_lib
