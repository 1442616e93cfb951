#pragma once
// Sends the queued usage events: periodically on a run time, and once more at exit.
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "plugins/analytics/analytics_options.hpp"
#include "plugins/analytics/event_queue.hpp"

namespace dorvel::plugins::analytics {

class EventSender : public std::enable_shared_from_this<EventSender> {
 public:
  static constexpr std::size_t kBatchLimit = 25;
  using Deadline = std::chrono::steady_clock::time_point;

  EventSender(asio::io_context& runtime, std::string events_url, std::string app_key,
              AnalyticsOptions options, std::shared_ptr<EventQueue> queue);

  // The first sending comes one interval after this.
  void start();
  // No periodic sending after this; a sending under way finishes.
  void stop();
  // Sends batches until the queue is empty, a batch must wait for a retry, or the deadline passes.
  void flush(Deadline deadline);

 private:
  enum class Outcome { delivered, retry, dropped };

  void arm();
  Outcome post(const std::vector<nlohmann::json>& batch, std::chrono::milliseconds timeout) const;

  const std::string events_url_;
  const std::string app_key_;
  const AnalyticsOptions options_;
  const std::shared_ptr<EventQueue> queue_;
  asio::strand<asio::io_context::executor_type> strand_;
  asio::steady_timer timer_;
  std::atomic<bool> stopped_{false};
  std::timed_mutex sending_;  // one sending at a time, so batches keep their order
};

}  // namespace dorvel::plugins::analytics
