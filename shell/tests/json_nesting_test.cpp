#include "bridge/json_nesting.hpp"

#include <gtest/gtest.h>

namespace {

using dorvel::bridge::kMaxJsonNesting;
using dorvel::bridge::nesting_within_bound;
using dorvel::bridge::parse_page_json;

std::string nested(std::size_t levels, char open = '[', char close = ']') {
  return std::string(levels, open) + std::string(levels, close);
}

TEST(JsonNesting, CountsOnlyTheBracketsThatOpenValues) {
  struct Case {
    std::string text;
    bool within;
  } cases[] = {
      {nested(kMaxJsonNesting), true},
      {nested(kMaxJsonNesting + 1), false},
      {"{\"a\":" + nested(kMaxJsonNesting - 1) + "}", true},
      {"{\"a\":" + nested(kMaxJsonNesting) + "}", false},
      // Levels are counted as they stand, not in total: siblings do not add up.
      {"[" + nested(kMaxJsonNesting - 1) + "," + nested(kMaxJsonNesting - 1) + "]", true},
      // Brackets in strings, escaped quotes included, are text.
      {"[\"" + std::string(100000, '[') + "\"]", true},
      {"[\"\\\"" + std::string(100000, '{') + "\"]", true},
      {"[\"\\\\\"," + nested(kMaxJsonNesting) + "]", false},
      // The parser reads no further than a NUL byte.
      {std::string("[1]") + '\0' + nested(kMaxJsonNesting + 1), true},
      {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(nesting_within_bound(c.text), c.within) << c.text.substr(0, 40);
}

TEST(JsonNesting, ParsesWithinTheBoundAndDiscardsPastIt) {
  EXPECT_EQ(parse_page_json(R"({"a":[1,"]"]})"), nlohmann::json::parse(R"({"a":[1,"]"]})"));
  EXPECT_TRUE(parse_page_json(nested(60000, '[', ']')).is_discarded());
  EXPECT_TRUE(parse_page_json("{\"a\":" + nested(60000, '[', ']') + "}").is_discarded());
  EXPECT_TRUE(parse_page_json("not json").is_discarded());
}

}  // namespace
