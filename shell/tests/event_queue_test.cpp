/*
 * Tests EventQueue. It stamps each pushed event with its time, a session id and the system
 * properties given at construction. It hands out batches oldest first and lets an unsent batch be
 * put back in front of later events.
 */
#include "plugins/analytics/event_queue.hpp"

#include <gtest/gtest.h>

namespace {

using dorvel::plugins::analytics::EventQueue;
using dorvel::plugins::analytics::iso_timestamp;
using namespace std::chrono_literals;
using nlohmann::json;

// A fixed start with a 123 ms fraction, so that the millisecond part of the timestamps is checked.
const EventQueue::Clock::time_point kStart = EventQueue::Clock::from_time_t(1765870798) + 123ms;

TEST(EventQueue, StampsEachEvent) {
  EventQueue queue(json({{"appVersion", "1.8.2"}}));
  queue.push("app_started", nullptr, kStart);
  queue.push("screen_view", {{"name", "home"}}, kStart + 1s);
  // take(25) returns at most 25 events; here it returns both.
  auto batch = queue.take(25);
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0]["timestamp"], "2025-12-16T07:39:58.123Z");
  EXPECT_EQ(batch[0]["eventName"], "app_started");
  // A null props argument is stored as an empty object.
  EXPECT_EQ(batch[0]["props"], json::object());
  EXPECT_EQ(batch[0]["systemProps"], json({{"appVersion", "1.8.2"}}));
  EXPECT_EQ(batch[1]["props"], json({{"name", "home"}}));
  EXPECT_EQ(batch[1]["timestamp"], "2025-12-16T07:39:59.123Z");
  // Timestamps are UTC with three-digit milliseconds and a Z suffix, as the epoch itself shows.
  EXPECT_EQ(iso_timestamp(EventQueue::Clock::from_time_t(0)), "1970-01-01T00:00:00.000Z");
}

TEST(EventQueue, StartsANewSessionAfterAnHourWithoutEvents) {
  EventQueue queue(json::object());
  // Events every 50 minutes keep one session for hours; a gap of more than an hour ends it.
  const std::vector<EventQueue::Clock::duration> times = {0min,   50min,  100min,
                                                          150min, 211min, 212min};
  // Each event is pushed at the fixed start plus its offset.
  for (auto offset : times) queue.push("e", nullptr, kStart + offset);
  auto batch = queue.take(25);
  std::vector<std::string> sessions;
  for (const auto& event : batch) sessions.push_back(event["sessionId"]);
  EXPECT_EQ(sessions[0], sessions[3]);
  // The gap from 150 to 211 minutes is 61, just over an hour, so the fifth event opens a new
  // session; the 50-minute gaps and the final 1-minute gap keep the session.
  EXPECT_NE(sessions[3], sessions[4]);
  EXPECT_EQ(sessions[4], sessions[5]);
  // The session id begins with the 10-digit Unix seconds of the session's first event.
  EXPECT_EQ(sessions[0].substr(0, 10), "1765870798");
}

TEST(EventQueue, HandsOutTheOldestFirstAndTakesABatchBackInFront) {
  EventQueue queue(json::object());
  for (int i = 0; i < 30; ++i) queue.push("e" + std::to_string(i), nullptr, kStart);
  auto first = queue.take(25);
  ASSERT_EQ(first.size(), 25u);
  EXPECT_EQ(first.front()["eventName"], "e0");
  queue.push("late", nullptr, kStart);
  // The 25 taken events return ahead of everything still queued, including the later "late". The
  // order is e0 to e24, then e25 to e29, then late: 31 in all.
  queue.put_back(std::move(first));
  std::vector<std::string> order;
  for (const auto& event : queue.take(100)) order.push_back(event["eventName"]);
  ASSERT_EQ(order.size(), 31u);
  EXPECT_EQ(order[0], "e0");
  EXPECT_EQ(order[25], "e25");
  EXPECT_EQ(order[30], "late");
  EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
