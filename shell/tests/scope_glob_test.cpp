/*
 * Checks the glob matching behind plug-in scopes: url_admitted and url_glob_match for the opener's
 * URLs, and path_admitted and path_glob_match for file paths with variables such as $TEMP. A
 * matching deny pattern outranks any allow pattern. URL stars span slashes, while path stars stay
 * within one component.
 */
#include "plugins/scope_glob.hpp"

#include <gtest/gtest.h>

namespace dorvel::plugins {
namespace {

// The opener's scopes as the capability gives them: command scope 1 joined with the global one.
const ScopePatterns kOpenUrl{{"file://**", "https://**", "http://**", "mailto:*", "tel:*", "http://*", "https://*"}, {}};

// Only the scheme ignores case, so mixed-case schemes pass. A leading space, a missing slash after
// the scheme, or an allowed scheme that only appears later in the text is refused, because a
// pattern must match the whole text from its first character.
TEST(UrlScope, AdmitsTheOpenersSchemesAndNothingElse) {
  struct Case {
    const char* url;
    bool admitted;
  } cases[] = {
      {"file:///tmp/visit-Ana-2026-12-16.html", true},
      {"https://example.org/a/b?c=d#e", true},
      {"http://127.0.0.1:8080/", true},
      {"mailto:doctor@example.org", true},
      {"tel:+355691234567", true},
      {"HTTPS://EXAMPLE.ORG/Path", true},
      {"Mailto:x@example.org", true},
      {"FiLe:///tmp/x.html", true},
      {"ftp://example.org/file", false},
      {"javascript:alert(1)//https://example.org", false},
      {"xhttps://example.org", false},
      {" https://example.org", false},
      {"https:example.org", false},
      {"https:/example.org", false},
      {"data:text/html,https://x", false},
      {"smb://host/share", false},
      {"", false},
      {"file:/etc/passwd", false},
      {"mailtox:a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_admitted(kOpenUrl, c.url), c.admitted) << c.url;
}

TEST(UrlScope, MatchesTheWholeTextAndStarSpansSlashes) {
  // In URL patterns a star spans slashes, unlike the single star in path patterns below.
  EXPECT_TRUE(url_glob_match("https://*", "https://a/b/c"));
  EXPECT_TRUE(url_glob_match("https://*.example.org/*", "https://a.b.example.org/x/y"));
  EXPECT_FALSE(url_glob_match("https://*.example.org/*", "https://evil.org/.example.org"));
  // A pattern without a trailing star admits no suffix.
  EXPECT_FALSE(url_glob_match("https://example.org", "https://example.org.evil.com"));
  EXPECT_FALSE(url_glob_match("https://example.org/", "https://example.org/x"));
  // Only the scheme ignores case.
  EXPECT_FALSE(url_glob_match("https://example.org/Case", "https://example.org/case"));
  // "?" is no wildcard.
  EXPECT_FALSE(url_glob_match("tel:?", "tel:1"));
}

TEST(UrlScope, DenyWinsOverAllow) {
  ScopePatterns scope{{"https://**"}, {"https://blocked.example/*"}};
  EXPECT_TRUE(url_admitted(scope, "https://example.org/x"));
  // The deny pattern still catches an upper-case scheme, so a change of case cannot get an URL
  // around a deny.
  EXPECT_FALSE(url_admitted(scope, "HTTPS://blocked.example/x"));
}

// $TEMP has two values; a pattern using it matches when either value fits.
const std::vector<GlobVariable> kTemp{{"$TEMP", {"/tmp", "/private/tmp"}}};
const ScopePatterns kFs{{"$TEMP", "$TEMP/**"}, {}};

// Paths with . or .. components are refused even under /tmp, while a doubled slash or trailing
// slash is accepted; relative and empty paths never match.
TEST(PathScope, AdmitsTheTemporaryDirectoryAndEverythingBelowIt) {
  struct Case {
    const char* path;
    bool admitted;
  } cases[] = {
      {"/tmp", true},
      {"/tmp/", true},
      {"/tmp/visit.html", true},
      {"/tmp/a/b/c/.hidden", true},
      {"/tmp//double", true},
      {"/private/tmp/visit.html", true},
      {"/private", false},
      {"/tmpfoo/visit.html", false},
      {"/tmp-x", false},
      {"/", false},
      {"/etc/passwd", false},
      {"tmp/visit.html", false},
      {"/tmp/../etc/passwd", false},
      {"/tmp/./x", false},
      {"/tmp/..", false},
      {"/var/tmp/x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(path_admitted(kFs, c.path, kTemp), c.admitted) << c.path;
}

// A single star matches within one component and never matches an empty component after a slash. A
// ** standing as a whole component matches zero or more components, while inside a component it
// acts like a single star.
TEST(PathScope, StarStaysInOneComponentAndDoubleStarSpansAny) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"/data/*", "/data/a", true},
      {"/data/*", "/data/a/b", false},
      {"/data/*", "/data", false},
      {"/data/*.html", "/data/visit.html", true},
      {"/data/*.html", "/data/visit.html/x", false},
      {"/data/*/x", "/data/a/x", true},
      {"/data/**", "/data", true},
      {"/data/**", "/data/a/b/c", true},
      {"/data/**/x", "/data/x", true},
      {"/data/**/x", "/data/a/b/x", true},
      {"/data/**/x", "/data/a/b/y", false},
      {"**", "/any/path/at/all", true},
      {"**", "/", true},
      {"/data/a**b", "/data/a/x/b", false},
      {"/data/a**b", "/data/axxb", true},
  };
  for (const auto& c : cases) EXPECT_EQ(path_glob_match(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(PathScope, TakesVariableValuesLiterally) {
  const std::vector<GlobVariable> starry{{"$TEMP", {"/t*p"}}};
  // Values are substituted literally, so the star in /t*p matches only a star.
  EXPECT_TRUE(path_glob_match("$TEMP/**", "/t*p/x", starry));
  EXPECT_FALSE(path_glob_match("$TEMP/**", "/tmp/x", starry));
  // A variable that is not given matches nothing, not its own name.
  EXPECT_FALSE(path_glob_match("$HOME/**", "/$HOME/x", kTemp));
  EXPECT_FALSE(path_glob_match("$TEMPX/**", "/tmp/x", kTemp));
}

}  // namespace
}  // namespace dorvel::plugins
