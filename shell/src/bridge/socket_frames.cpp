/*
 * Encodes and decodes the length-prefixed frames of the web-process socket. Writers build a
 * payload from little-endian integers and u32-length-prefixed texts, then encode_frame puts the
 * payload's own u32 size in front. Readers first cut whole payloads off a receive buffer with
 * take_frame, then parse them field by field with Reader, rejecting any payload that is short or
 * has bytes left over. Encoder and decoder must keep the same field order: call, page, token,
 * command, headers, body for a call; call, ok byte, text for an answer.
 */
#include "bridge/socket_frames.hpp"

#include <stdexcept>

namespace dorvel::bridge {

namespace {

// Writes the lowest byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_u64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_text(std::string& out, std::string_view text) {
  // The four-byte size goes before the bytes so that Reader::text knows how many to take.
  put_u32(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

// Joins up to eight bytes with the first as the lowest, so bytes 04 03 02 01 give 0x01020304. The
// unsigned char cast stops bytes above 0x7f from sign-extending into the upper bits.
std::uint64_t read_le(std::string_view bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return value;
}

// Reads fields off the front of a payload; any read past its end fails the whole decoding.
class Reader {
 public:
  explicit Reader(std::string_view rest) : rest_(rest) {}
  bool u64(std::uint64_t& value) { return fixed(8, value); }
  bool u8(std::uint64_t& value) { return fixed(1, value); }
  bool text(std::string& value) {
    std::uint64_t size = 0;
    // The declared size is checked against what remains, so a size of 10 with 3 bytes left fails
    // instead of yielding a short string.
    if (!fixed(4, size) || size > rest_.size()) return false;
    value.assign(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
  }
  // The decoders require this, so trailing bytes after the last field reject the payload.
  bool done() const { return rest_.empty(); }

 private:
  // On failure nothing is consumed and value keeps its old content.
  bool fixed(std::size_t size, std::uint64_t& value) {
    if (rest_.size() < size) return false;
    value = read_le(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return true;
  }
  std::string_view rest_;
};

}  // namespace

std::string encode_frame(std::string_view payload) {
  // The check comes before the cast to u32, and kMaxSocketFrame is below 2^32, so the prefix
  // always equals the payload length.
  if (payload.size() > kMaxSocketFrame) throw std::length_error("the frame is too large");
  std::string out;
  out.reserve(4 + payload.size());
  put_u32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
  return out;
}

std::string encode_call(const SocketCall& call) {
  std::string payload;
  put_u64(payload, call.call);
  put_u64(payload, call.page);
  put_text(payload, call.token);
  put_text(payload, call.command);
  put_text(payload, call.headers);
  put_text(payload, call.body);
  return encode_frame(payload);
}

std::string encode_answer(const SocketAnswer& answer) {
  std::string payload;
  put_u64(payload, answer.call);
  // Exactly one byte, 1 or 0; decode_answer rejects any other value.
  payload.push_back(answer.ok ? 1 : 0);
  put_text(payload, answer.text);
  return encode_frame(payload);
}

std::optional<SocketCall> decode_call(std::string_view payload) {
  Reader reader(payload);
  SocketCall call;
  // The && chain stops at the first failed read, so no later field is read from a shifted
  // position.
  if (reader.u64(call.call) && reader.u64(call.page) && reader.text(call.token) &&
      reader.text(call.command) && reader.text(call.headers) && reader.text(call.body) && reader.done())
    return call;
  return std::nullopt;
}

std::optional<SocketAnswer> decode_answer(std::string_view payload) {
  Reader reader(payload);
  SocketAnswer answer;
  std::uint64_t ok = 0;
  // ok <= 1 rejects a byte of 2 or more instead of reading it as true.
  if (reader.u64(answer.call) && reader.u8(ok) && ok <= 1 && reader.text(answer.text) && reader.done()) {
    answer.ok = ok == 1;
    return answer;
  }
  return std::nullopt;
}

std::optional<std::string> take_frame(std::string& buffer) {
  if (buffer.size() < 4) return std::nullopt;
  const std::uint64_t size = read_le(std::string_view(buffer).substr(0, 4));
  // An oversized declared length throws as soon as the prefix is read, instead of buffering until
  // that many bytes arrive.
  if (size > kMaxSocketFrame) throw std::length_error("the frame is too large");
  // Example: a prefix of 5 with 7 bytes buffered gives nullopt. Once 9 bytes are there, the five
  // payload bytes are returned and erased along with the prefix, which leaves any following frame
  // at the front.
  if (buffer.size() < 4 + size) return std::nullopt;
  std::string payload = buffer.substr(4, size);
  buffer.erase(0, 4 + size);
  return payload;
}

}  // namespace dorvel::bridge
