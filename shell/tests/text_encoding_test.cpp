/*
 * Checks the text helpers: lenient percent-decoding followed by lossy UTF-8 repair, strict
 * percent-decoding that refuses bad escapes, and the strict UTF-8 check.
 */
#include <gtest/gtest.h>

#include "text/percent.hpp"
#include "text/utf8.hpp"

using dorvel::text::is_utf8;
using dorvel::text::percent_decode;
using dorvel::text::percent_decode_lenient;
using dorvel::text::utf8_lossy;

// Each case runs the lenient decode and then utf8_lossy: an escape with fewer than two hex digits,
// or with a non-hex digit, stays literal, and decoded bytes that are not valid UTF-8 become
// replacement sequences.
TEST(PercentDecode, LenientDecodingThenLossyUtf8) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/%69ndex.html", "/index.html"},
      {"/a%20b", "/a b"},
      {"/%C3%ABshtë", "/është"},
      {"/%FF.js", "/\xEF\xBF\xBD.js"},             // a lone invalid byte
      {"/%E0%A4", "/\xEF\xBF\xBD"},                 // a truncated sequence is one replacement
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // no surrogates
      {"/100%", "/100%"},                           // incomplete escapes stay as they are
      {"/%zz%4", "/%zz%4"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(utf8_lossy(percent_decode_lenient(in)), out) << in;
}

TEST(PercentDecode, StrictDecodingRefusesIncompleteEscapes) {
  EXPECT_EQ(percent_decode("plugin%3Asql%7Cload"), "plugin:sql|load");
  EXPECT_EQ(percent_decode("%41"), "A");
  // Strict decoding returns nullopt where the lenient one would keep a trailing % or a short or
  // non-hex escape.
  for (std::string_view bad : {"100%", "%4", "%zz", "a%g1"}) EXPECT_EQ(percent_decode(bad), std::nullopt) << bad;
}

TEST(Utf8, StrictCheck) {
  EXPECT_TRUE(is_utf8(""));
  EXPECT_TRUE(is_utf8("/tmp/vizitë-Ça.html"));
  EXPECT_TRUE(is_utf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF
  // Each of these byte strings breaks a rule of strict UTF-8, so the check must refuse every one.
  for (std::string_view bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"})
    EXPECT_FALSE(is_utf8(bad));
}
