#include "context/utf8.hpp"

#include <gtest/gtest.h>

using dorvel::context::percent_decode_lossy;

TEST(PercentDecode, DecodesAndReplacesWhatIsNotUtf8) {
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
  for (auto [in, out] : cases) EXPECT_EQ(percent_decode_lossy(in), out) << in;
}
