#pragma once
// Messages the shell pushes to a channel the page created and passed as an argument.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dorvel::bridge {

// A channel travels as this prefix followed by its decimal id. In the window the shell delivers a
// message by evaluating `window.__dorvelChannel(id, seq, payload, fetchKey)` in the page, with the
// payload as a JSON literal (null when it must be fetched) and the fetch key (null when inline).
inline constexpr std::string_view kChannelPrefix = "__DORVEL_CHANNEL__:";
// Payloads longer than this are parked and fetched by the page with the channel-fetch command.
inline constexpr std::size_t kInlinePayloadLimit = 8192;

// Delivers one message into the page: inline JSON payload, or a reference to fetch.
class ChannelSink {
 public:
  virtual ~ChannelSink() = default;
  // `payload` is JSON text; `fetch_key` is set instead when the payload waits in the hub.
  virtual void push(std::uint32_t channel, std::uint64_t seq, const std::string& payload,
                    std::optional<std::uint64_t> fetch_key) = 0;
};

class ChannelHub {
 public:
  explicit ChannelHub(std::shared_ptr<ChannelSink> sink) : sink_(std::move(sink)) {}
  void push(std::uint32_t channel, std::uint64_t seq, std::string payload);
  // Hands out a parked payload once.
  std::optional<std::string> take(std::uint64_t key);

 private:
  std::shared_ptr<ChannelSink> sink_;
  std::mutex mutex_;
  std::uint64_t next_key_ = 1;
  std::unordered_map<std::uint64_t, std::string> parked_;
};

class Channel {
 public:
  Channel(std::uint32_t id, std::shared_ptr<ChannelHub> hub) : id_(id), hub_(std::move(hub)) {}
  // Parses the argument form; nullopt when the value is not a channel.
  static std::optional<std::uint32_t> parse_id(const nlohmann::json& value);
  std::uint32_t id() const { return id_; }
  // Thread-safe; messages are numbered in the order send is called.
  void send(const nlohmann::json& message);

 private:
  std::uint32_t id_;
  std::shared_ptr<ChannelHub> hub_;
  std::shared_ptr<std::atomic<std::uint64_t>> seq_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace dorvel::bridge
