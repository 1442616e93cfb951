#pragma once
// Usage events waiting to be sent, each stamped with its time and the session it belongs to.
#include <chrono>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace dorvel::plugins::analytics {

class EventQueue {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr std::chrono::hours kSessionIdle{1};

  explicit EventQueue(nlohmann::json system_props) : system_props_(std::move(system_props)) {}

  void push(const std::string& name, const nlohmann::json& props, Clock::time_point now);
  // Removes and returns up to `limit` of the oldest events.
  std::vector<nlohmann::json> take(std::size_t limit);
  // Puts a batch that must be sent again back in front, in its order.
  void put_back(std::vector<nlohmann::json> batch);
  std::size_t size() const;

 private:
  const std::string& session_at(Clock::time_point now);

  const nlohmann::json system_props_;
  mutable std::mutex mutex_;
  std::deque<nlohmann::json> events_;
  std::string session_;
  std::optional<Clock::time_point> last_event_;
};

// ISO 8601 in UTC with milliseconds: 2026-12-16T07:39:58.123Z
std::string iso_timestamp(EventQueue::Clock::time_point time);

}  // namespace dorvel::plugins::analytics
