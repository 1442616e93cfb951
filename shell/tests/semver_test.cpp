/*
 * Checks SemVer::parse on strict version text with pre-release and build parts, its refusal of
 * malformed text, and ordering by precedence with build metadata ignored.
 */
#include "context/semver.hpp"

#include <gtest/gtest.h>

#include <vector>

using dorvel::context::SemVer;

TEST(SemVer, ParsesTheStrictForm) {
  auto v = SemVer::parse("1.8.2-beta.11+build.007");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->minor, 8u);
  EXPECT_EQ(v->patch, 2u);
  EXPECT_EQ(v->pre, (std::vector<std::string>{"beta", "11"}));
  EXPECT_EQ(v->build, "build.007");
  EXPECT_EQ(v->to_string(), "1.8.2-beta.11+build.007");
  // A hyphen inside a pre-release identifier is kept as part of it, not taken as a separator.
  EXPECT_EQ(SemVer::parse("1.2.3-rc-1")->pre, (std::vector<std::string>{"rc-1"}));
}

TEST(SemVer, RefusesWhatIsNotAVersion) {
  // Refused cases include leading zeros in numeric parts, empty identifiers, characters other than
  // letters, digits and hyphen, surrounding spaces, and a major one past the 64-bit maximum.
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "v1.2.3", " 1.2.3", "1.2.3 ", "01.2.3",
                           "1.02.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b", "1.2.3-a_b", "1.2.3+",
                           "1.2.3+a..b", "1.2.3+a!b", "1.-2.3", "18446744073709551616.0.0"})
    EXPECT_FALSE(SemVer::parse(text)) << text;
}

TEST(SemVer, OrdersByPrecedence) {
  // Each version ranks below the next.
  const std::vector<const char*> ascending = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
                                              "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
                                              "1.0.0-rc.1",  "1.0.0",         "1.0.1",
                                              "1.8.2-rc.1",  "1.8.2",         "1.8.3-0",
                                              "1.8.10",      "1.10.0",        "2.0.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    auto lower = *SemVer::parse(ascending[i]);
    auto higher = *SemVer::parse(ascending[i + 1]);
    EXPECT_LT(lower, higher) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(higher, lower) << ascending[i + 1] << " > " << ascending[i];
  }
}

TEST(SemVer, BuildMetadataDoesNotRank) {
  // Equality ignores build metadata, with or without it on the other side.
  EXPECT_EQ(*SemVer::parse("1.8.2+a"), *SemVer::parse("1.8.2+b"));
  EXPECT_EQ(*SemVer::parse("1.8.2+a"), *SemVer::parse("1.8.2"));
}
