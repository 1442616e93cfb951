/*
 * Checks the socket framing. encode_call and encode_answer build frames, take_frame removes one
 * whole frame's payload from the front of a buffer, and decode_call and decode_answer parse
 * payloads. The decoders refuse any payload that is cut short or has bytes left over. take_frame
 * throws length_error as soon as a length prefix is over the limit, before the payload arrives.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "bridge/socket_frames.hpp"

namespace {

using namespace dorvel::bridge;

const std::string kBinary("\0\x01\xfe\xff\n\"", 6);

// The frame must be taken whole, leaving the buffer empty.
std::string payload_of(std::string frame) {
  auto payload = take_frame(frame);
  EXPECT_TRUE(payload && frame.empty());
  return payload.value_or("");
}

TEST(SocketFrames, CallsAndAnswersComeBackWhole) {
  // The call id is above 2^53, where a double can no longer hold every integer, and must still
  // come back exactly.
  SocketCall call{(1ull << 53) + 3, 7, "token", "plugin:fs|write_file", R"({"path":"%2Ftmp%2Fa"})", kBinary};
  auto decoded = decode_call(payload_of(encode_call(call)));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->call, call.call);
  EXPECT_EQ(decoded->page, 7u);
  EXPECT_EQ(decoded->token, "token");
  EXPECT_EQ(decoded->command, "plugin:fs|write_file");
  EXPECT_EQ(decoded->headers, call.headers);
  EXPECT_EQ(decoded->body, kBinary);

  for (bool ok : {true, false}) {
    auto answer = decode_answer(payload_of(encode_answer({42, ok, kBinary})));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->call, 42u);
    EXPECT_EQ(answer->ok, ok);
    EXPECT_EQ(answer->text, kBinary);
  }
}

TEST(SocketFrames, RefusesPayloadsCutShortOrRunningOn) {
  const std::string call = payload_of(encode_call({1, 2, "t", "c", "", "body"}));
  // Every proper prefix of a valid payload must be refused, not only obviously short ones.
  for (std::size_t size = 0; size < call.size(); ++size)
    EXPECT_FALSE(decode_call(call.substr(0, size))) << "cut at " << size;
  EXPECT_FALSE(decode_call(call + "x"));

  std::string answer = payload_of(encode_answer({1, true, "[]"}));
  for (std::size_t size = 0; size < answer.size(); ++size)
    EXPECT_FALSE(decode_answer(answer.substr(0, size))) << "cut at " << size;
  answer[8] = 2;  // neither success nor failure
  EXPECT_FALSE(decode_answer(answer));
}

TEST(SocketFrames, TakesFramesOnlyOnceWholeAndOneAtATime) {
  const std::string stream = encode_answer({1, true, "first"}) + encode_answer({2, false, "second"});
  std::string buffer;
  std::vector<std::uint64_t> calls;
  // Feeding one byte at a time shows take_frame returns nothing until a frame is complete, then
  // removes exactly that frame.
  for (char byte : stream) {
    buffer.push_back(byte);
    while (auto payload = take_frame(buffer)) calls.push_back(decode_answer(*payload)->call);
  }
  EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_TRUE(buffer.empty());
}

TEST(SocketFrames, RefusesAFrameOverTheLimitBeforeItArrives) {
  // Read little-endian, the first prefix is one over the limit and throws; the second is exactly
  // at it and is not refused, so take_frame just waits for the payload.
  std::string buffer("\x01\x00\x00\x20", 4);  // 512 MiB and one byte
  EXPECT_THROW(take_frame(buffer), std::length_error);
  std::string at_limit("\x00\x00\x00\x20", 4);
  EXPECT_FALSE(take_frame(at_limit));
}

}  // namespace
