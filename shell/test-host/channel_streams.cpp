/*
 * Queues each pushed channel event as JSON text under one mutex and hands a channel's whole queue
 * to the reader that takes it.
 */
#include "channel_streams.hpp"

namespace dorvel::test_host {

void ChannelStreams::push(std::uint32_t channel, std::uint64_t seq, const std::string& payload,
                          std::optional<std::uint64_t> fetch_key) {
  // The payload is spliced in unquoted, so it must already be JSON; when a fetch key is given,
  // null goes in its place.
  std::string event = "{\"seq\":" + std::to_string(seq) + ",\"payload\":" + (fetch_key ? "null" : payload) +
                      ",\"fetchKey\":" + (fetch_key ? std::to_string(*fetch_key) : "null") + "}";
  {
    std::lock_guard lock(mutex_);
    waiting_[channel].push_back(std::move(event));
  }
  arrived_.notify_all();
}

std::vector<std::string> ChannelStreams::take(std::uint32_t channel, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  // An unknown channel gets an empty queue here; on timeout the result is empty.
  arrived_.wait_for(lock, wait, [&] { return !waiting_[channel].empty(); });
  auto& queue = waiting_[channel];
  std::vector<std::string> events(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
  queue.clear();
  return events;
}

}  // namespace dorvel::test_host
