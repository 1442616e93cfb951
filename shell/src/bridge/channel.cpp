/*
 * ChannelHub passes small payloads to the sink inline and parks larger ones under a fresh key,
 * which the page later claims once with take. Channel pairs a channel id with a shared counter so
 * that each message it sends gets the next sequence number.
 */
#include "bridge/channel.hpp"

#include <charconv>

namespace dorvel::bridge {

void ChannelHub::push(std::uint32_t channel, std::uint64_t seq, std::string payload) {
  // A payload of exactly kInlinePayloadLimit bytes still goes inline; only longer ones are parked.
  if (payload.size() <= kInlinePayloadLimit) {
    sink_->push(channel, seq, payload, std::nullopt);
    return;
  }
  std::uint64_t key;
  {
    std::lock_guard lock(mutex_);
    // Keys start at 1 and are drawn under the lock, so concurrent pushes never park two payloads
    // under one key.
    key = next_key_++;
    parked_.emplace(key, std::move(payload));
  }
  // The sink is called outside the lock, with an empty payload and the key.
  sink_->push(channel, seq, {}, key);
}

std::optional<std::string> ChannelHub::take(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  auto it = parked_.find(key);
  if (it == parked_.end()) return std::nullopt;
  // The payload is moved out and its entry erased, so a second take of the same key gets nullopt.
  std::string payload = std::move(it->second);
  parked_.erase(it);
  return payload;
}

std::optional<std::uint32_t> Channel::parse_id(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.rfind(kChannelPrefix, 0) != 0) return std::nullopt;
  std::string_view digits(text);
  digits.remove_prefix(kChannelPrefix.size());
  std::uint32_t id = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // Trailing characters, overflow past uint32 and an empty id are all refused:
  // "__DORVEL_CHANNEL__:12x" and "__DORVEL_CHANNEL__:" give nullopt.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return id;
}

void Channel::send(const nlohmann::json& message) {
  // Copies of a Channel share seq_, so each send through any of them takes a distinct number.
  hub_->push(id_, (*seq_)++, message.dump());
}

}  // namespace dorvel::bridge
