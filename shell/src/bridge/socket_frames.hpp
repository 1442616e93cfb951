#pragma once
// The frames of the socket between a web process and the shell: a little-endian u32 length, then
// the payload. A call carries its number, the page it comes from, the token, the command, the
// headers as JSON text (empty for none) and the body; an answer carries the call's number, whether
// it succeeded, and the answer's JSON text or the failure's text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvel::bridge {

// Larger frames are refused: no call or answer of the application comes near.
inline constexpr std::uint32_t kMaxSocketFrame = 512u << 20;

struct SocketCall {
  std::uint64_t call = 0;
  std::uint64_t page = 0;
  std::string token;
  std::string command;
  std::string headers;
  std::string body;
};

struct SocketAnswer {
  std::uint64_t call = 0;
  bool ok = false;
  std::string text;
};

std::string encode_call(const SocketCall& call);
std::string encode_answer(const SocketAnswer& answer);
// A frame of the given payload: what the first message of a connection, the secret, travels in.
std::string encode_frame(std::string_view payload);

std::optional<SocketCall> decode_call(std::string_view payload);
std::optional<SocketAnswer> decode_answer(std::string_view payload);

// Takes the next whole payload off the front of `buffer`. nullopt while it is incomplete; throws
// std::length_error on a frame over kMaxSocketFrame.
std::optional<std::string> take_frame(std::string& buffer);

}  // namespace dorvel::bridge
