/*
 * Sends queued events on a strand timer: `start` posts `arm`, each timer expiry flushes with a
 * 30-second deadline and then re-arms, and `stop` sets a flag and cancels the timer on the strand.
 * `flush` holds `sending_` so only one sending runs at a time, which keeps the batches in order.
 * It takes batches of up to `kBatchLimit` events and posts each as a JSON array with the app key
 * header. A batch that needs a retry goes back to the queue and ends the flush. The sender must be
 * owned by a `shared_ptr`, since its handlers hold `shared_from_this`.
 */
#include "plugins/analytics/event_sender.hpp"

#include <asio/post.hpp>

#include "net/https_client.hpp"

namespace dorvel::plugins::analytics {

namespace {

// A periodic sending gives up after this, so a slow service cannot pile sendings up.
constexpr std::chrono::seconds kPeriodicBound{30};
// Each request gets the smaller of this and the time left before the deadline.
constexpr std::chrono::seconds kRequestTimeout{10};

}  // namespace

EventSender::EventSender(asio::io_context& runtime, std::string events_url, std::string app_key,
                         AnalyticsOptions options, std::shared_ptr<EventQueue> queue)
    : events_url_(std::move(events_url)),
      app_key_(std::move(app_key)),
      options_(std::move(options)),
      queue_(std::move(queue)),
      strand_(asio::make_strand(runtime)),
      timer_(strand_) {}

void EventSender::start() {
  asio::post(strand_, [self = shared_from_this()] { self->arm(); });
}

void EventSender::stop() {
  stopped_ = true;
  // The wait that is cancelled completes with an error, and the handler then returns without
  // re-arming.
  asio::post(strand_, [self = shared_from_this()] { self->timer_.cancel(); });
}

void EventSender::arm() {
  // Checked here because `stop` may run before this posted `arm` does.
  if (stopped_) return;
  timer_.expires_after(options_.interval);
  timer_.async_wait([self = shared_from_this()](const std::error_code& error) {
    if (error || self->stopped_) return;
    self->flush(std::chrono::steady_clock::now() + kPeriodicBound);
    self->arm();
  });
}

void EventSender::flush(Deadline deadline) {
  std::unique_lock lock(sending_, std::defer_lock);
  // If another flush holds the lock past this deadline, this one does nothing.
  if (!lock.try_lock_until(deadline)) return;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // With 24.5 s of a 30 s bound spent, `left` is 5500 ms and the request timeout is min(5500,
    // 10000) = 5500 ms.
    if (left <= std::chrono::milliseconds(0)) return;
    auto batch = queue_->take(kBatchLimit);
    if (batch.empty()) return;
    // Both delivered and dropped batches move on to the next batch, and a dropped batch is gone
    // for good.
    if (post(batch, std::min<std::chrono::milliseconds>(left, kRequestTimeout)) == Outcome::retry) {
      queue_->put_back(std::move(batch));
      return;
    }
  }
}

EventSender::Outcome EventSender::post(const std::vector<nlohmann::json>& batch,
                                       std::chrono::milliseconds timeout) const {
  net::Request request;
  request.url = events_url_;
  request.headers = {"App-Key: " + app_key_, "Content-Type: application/json"};
  request.post_body = nlohmann::json(batch).dump();
  request.ca_file = options_.ca_file;
  request.timeout = timeout;
  request.allow_loopback_http = true;
  try {
    const long status = net::fetch(request).status;
    if (net::is_success(status)) return Outcome::delivered;
    // A 503 is retried later, while a 400 drops the batch.
    return status >= 500 && status <= 599 ? Outcome::retry : Outcome::dropped;
  } catch (const net::TransportError&) {
    return Outcome::retry;
  }
}

}  // namespace dorvel::plugins::analytics
