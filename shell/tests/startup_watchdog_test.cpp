/*
 * Runs StartupWatchdog in death-test child processes, checking both that an unfinished start ends
 * the process with code 101 and a message naming its latest step, and that started() lets a
 * process run past the bound.
 */
#include "lib/startup_watchdog.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

using dorvel_lib::StartupWatchdog;
using namespace std::chrono_literals;

// The step replaces the first description, so the message names creating the window; the
// ten-second sleep outlasts the 1 s bound.
TEST(StartupWatchdog, EndsAStartThatOutlastsItsBoundWithWhatItWasDoing) {
  EXPECT_EXIT(
      {
        StartupWatchdog watchdog(1s, "opening the display");
        watchdog.step("creating the window");
        std::this_thread::sleep_for(10s);
      },
      ::testing::ExitedWithCode(101), "the start did not finish within 1 s; it was still creating the window");
}

// After started(), sleeping 1.5 s past the bound does not end the process; _Exit(0) then leaves
// the child without running destructors.
TEST(StartupWatchdog, LetsAStartedWindowRun) {
  EXPECT_EXIT(
      {
        StartupWatchdog watchdog(1s, "opening the display");
        watchdog.started();
        std::this_thread::sleep_for(1500ms);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
