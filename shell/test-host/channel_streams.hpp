#pragma once
// Channel messages for the page, held per channel until its event stream takes them: a command
// may send before the page's stream is connected.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/channel.hpp"

namespace dorvel::test_host {

class ChannelStreams final : public bridge::ChannelSink {
 public:
  void push(std::uint32_t channel, std::uint64_t seq, const std::string& payload,
            std::optional<std::uint64_t> fetch_key) override;
  // The channel's waiting events as JSON texts {seq, payload, fetchKey}; waits up to `wait` for one.
  std::vector<std::string> take(std::uint32_t channel, std::chrono::milliseconds wait);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::uint32_t, std::deque<std::string>> waiting_;
};

}  // namespace dorvel::test_host
