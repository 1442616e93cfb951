/*
 * Tests parse_public_key and verify_signature with keys and signature files made by the
 * MinisignKey test helper. Signature files are handled as text lines: the untrusted comment, the
 * signature, the trusted comment, and the global signature. verify_signature receives the whole
 * file Base64-encoded, so the cases edit individual lines before encoding to show which changes
 * break verification.
 */
#include "plugins/updater/minisign.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/minisign_key.hpp"

namespace {

using dorvel::plugins::updater::parse_public_key;
using dorvel::plugins::updater::verify_signature;
using dorvel::testing::base64;
using dorvel::testing::MinisignKey;

// The signed payload; its trailing newline is part of the signed bytes.
const std::string kData = "the bytes of an update\n";

// Splits on '\n', replaces the line at index, and rejoins with a '\n' after every line, so the
// result always ends in a newline. at() throws on an index past the last line.
std::string replace_line(const std::string& file, std::size_t index, const std::string& line) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  lines.at(index) = line;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Flips one bit inside a Base64 line, keeping it valid Base64.
std::string flip(const std::string& base64_line) {
  // Needs a line of at least eleven characters. 'A' and 'B' both belong to the Base64 alphabet, so
  // the line still decodes but to different bytes.
  std::string out = base64_line;
  out[10] = out[10] == 'A' ? 'B' : 'A';
  return out;
}

// Reads index + 1 lines and returns the last one read.
std::string line_of(const std::string& file, std::size_t index) {
  std::istringstream in(file);
  std::string line;
  for (std::size_t i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

// other is a second, unrelated key, used to sign with a different key id.
TEST(Minisign, VerifiesOnlyAnIntactSignatureByTheKey) {
  MinisignKey key, other;
  auto public_key = parse_public_key(key.pubkey());
  ASSERT_TRUE(public_key);
  // The default signature file is the prehashed kind; passing true makes the legacy kind.
  const auto prehashed = key.signature_file(kData);
  const auto legacy = key.signature_file(kData, true);
  ASSERT_EQ(line_of(prehashed, 1).substr(0, 2), "RU");  // "ED"
  ASSERT_EQ(line_of(legacy, 1).substr(0, 2), "RW");     // "Ed"

  // The trusted comment is covered by the global signature, so editing it must fail even though
  // the main signature still matches the data.
  struct Case {
    const char* what;
    std::string data;
    std::string file;
    bool valid;
  } cases[] = {
      {"prehashed", kData, prehashed, true},
      {"legacy", kData, legacy, true},
      {"CRLF line ends", kData,
       [&] {
         // Rewrites every '\n' as "\r\n" to check that Windows line ends are accepted.
         std::string crlf;
         for (char c : prehashed) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return crlf;
       }(),
       true},
      {"other bytes, prehashed", kData + "!", prehashed, false},
      {"other bytes, legacy", kData + "!", legacy, false},
      {"another key's signature (key id differs)", kData, other.signature_file(kData), false},
      {"tampered trusted comment", kData,
       replace_line(prehashed, 2, "trusted comment: timestamp:1765870000\tfile:other.tar.gz"),
       false},
      {"tampered global signature", kData, replace_line(prehashed, 3, flip(line_of(prehashed, 3))),
       false},
      {"tampered signature", kData, replace_line(prehashed, 1, flip(line_of(prehashed, 1))), false},
      {"no trusted comment", kData, line_of(prehashed, 0) + "\n" + line_of(prehashed, 1) + "\n",
       false},
      {"empty", kData, "", false},
  };
  // The file is Base64-encoded before the call, matching the form verify_signature takes.
  for (const auto& c : cases)
    EXPECT_EQ(verify_signature(c.data, base64(c.file), *public_key), c.valid) << c.what;
  // Input that is not Base64 yields false rather than an exception.
  EXPECT_FALSE(verify_signature(kData, "not base64 at all!", *public_key));
}

TEST(Minisign, RefusesAMalformedPublicKey) {
  MinisignKey key;
  const std::string good = key.pubkey();
  // Decoded bytes are never longer than the Base64 text, so a buffer of its size suffices.
  std::string decoded(good.size(), '\0');
  std::size_t length = 0;
  // The original Base64 variant is used, and length receives the real decoded size for the resize
  // below.
  sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), good.data(),
                    good.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
  decoded.resize(length);
  // The decoded public key is two lines, a comment and the key line; the bad cases below are built
  // from them.
  const std::string comment = line_of(decoded, 0);
  const std::string key_line = line_of(decoded, 1);

  EXPECT_TRUE(parse_public_key(good));
  // A different comment is still accepted, because only the key line decides.
  EXPECT_TRUE(parse_public_key(
      base64("untrusted comment: a longer comment than usual\n" + key_line + "\n")));
  // The rejected inputs are an empty string, text that is not Base64, a comment with no key line,
  // a key line cut to 40 characters, and a key line with the wrong algorithm tag.
  for (const std::string& bad :
       {std::string(""), std::string("@@@"), base64(comment + "\n"),
        base64(comment + "\n" + key_line.substr(0, 40) + "\n"),
        base64(comment + "\nRUQ" + key_line.substr(3) + "\n") /* not the "Ed" tag */})
    EXPECT_FALSE(parse_public_key(bad)) << bad;
}

}  // namespace
