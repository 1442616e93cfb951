/*
 * Keeps the usage events waiting to be sent in a deque guarded by one mutex. `push` stamps each
 * event with an ISO UTC time, the current session id and the shared system props. `take` removes
 * the oldest events for sending, and `put_back` returns a batch to the front so the order holds
 * across a failed sending. The session id is renewed by `session_at`, which runs only inside
 * `push` under the lock.
 */
#include "plugins/analytics/event_queue.hpp"

#include <sodium.h>

#include <cstdio>
#include <ctime>

namespace dorvel::plugins::analytics {

namespace {

// Seconds since the epoch followed by eight random digits, as the service expects.
std::string new_session_id(EventQueue::Clock::time_point now) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
  // The random digits below come from libsodium, so it is started first; a failed start throws
  // rather than giving a weak id.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  char digits[9];
  // The value lies in 0–99999999 and `%08u` pads it to eight digits, so 4217 becomes "00004217";
  // the buffer holds eight digits plus the terminator.
  std::snprintf(digits, sizeof digits, "%08u", randombytes_uniform(100000000));
  return std::to_string(seconds.count()) + digits;
}

}  // namespace

std::string iso_timestamp(EventQueue::Clock::time_point time) {
  const auto since = time.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  // This is only the part below one second, 0–999: 1500 ms since the epoch gives 1 second and 500
  // millis.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds);
  const std::time_t whole = seconds.count();
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[80];  // room for any int the compiler cannot rule out in the fields
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis.count()));
  return text;
}

const std::string& EventQueue::session_at(Clock::time_point now) {
  // A gap strictly over one hour starts a new session: events at 10:00 and 11:00:01 differ, while
  // a gap of exactly one hour keeps the id.
  if (!last_event_ || now - *last_event_ > kSessionIdle) session_ = new_session_id(now);
  // Each event moves the mark, so idleness counts from the latest event and not from the start of
  // the session.
  last_event_ = now;
  return session_;
}

void EventQueue::push(const std::string& name, const nlohmann::json& props, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  events_.push_back({{"timestamp", iso_timestamp(now)},
                     {"sessionId", session_at(now)},
                     {"eventName", name},
                     {"systemProps", system_props_},
                     {"props", props.is_null() ? nlohmann::json::object() : props}});
}

std::vector<nlohmann::json> EventQueue::take(std::size_t limit) {
  std::lock_guard lock(mutex_);
  // A limit above the queue size takes everything, and a limit of 0 takes nothing.
  const auto count = std::min(limit, events_.size());
  std::vector<nlohmann::json> batch(std::make_move_iterator(events_.begin()),
                                    std::make_move_iterator(events_.begin() + count));
  events_.erase(events_.begin(), events_.begin() + count);
  return batch;
}

void EventQueue::put_back(std::vector<nlohmann::json> batch) {
  std::lock_guard lock(mutex_);
  // Inserting at the front puts the batch ahead of events pushed while it was out, in its original
  // order.
  events_.insert(events_.begin(), std::make_move_iterator(batch.begin()),
                 std::make_move_iterator(batch.end()));
}

std::size_t EventQueue::size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

}  // namespace dorvel::plugins::analytics
