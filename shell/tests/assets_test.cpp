/*
 * Checks the embedded asset table and serve_asset against fixture files on disk: exact-key
 * lookups, decoding back to the fixture bytes, the script hash list, failure on a broken stream,
 * and how request URLs resolve to an entry, with fallbacks and content types. fixture reads a file
 * under DORVEL_FIXTURE_DIR as raw bytes; serve prefixes the app's origin so requests count as
 * same-origin.
 */
#include "context/assets.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <vector>

using namespace dorvel::context;

namespace {

constexpr std::string_view kOrigin = "dorvel://localhost";

std::string fixture(const std::string& relative) {
  // Binary mode keeps the bytes exact for comparison with decoded assets.
  std::ifstream in(std::string(DORVEL_FIXTURE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

AssetResponse serve(std::string_view path) {
  return serve_asset(embedded_assets(), std::string(kOrigin) + std::string(path), kOrigin);
}

}  // namespace

TEST(AssetTable, FindsEveryKeyAndMissesOthers) {
  const auto& table = embedded_assets();
  std::set<std::string_view> keys;
  for (const auto& entry : table.entries) {
    // find must return the entry's own address, and the collected key set must match exactly.
    ASSERT_EQ(table.find(entry.key), &entry) << entry.key;
    keys.insert(entry.key);
  }
  EXPECT_EQ(keys, (std::set<std::string_view>{"/about.html", "/assets/app.js", "/assets/style.css",
                                              "/data.json", "/docs/index.html", "/icon.svg",
                                              "/index.html", "/logo.bin"}));
  // Lookups are exact and case-sensitive: slashes are not trimmed and no extension is added.
  for (std::string_view miss : {"", "/", "index.html", "/INDEX.HTML", "/index.htm", "/assets/app.js/",
                                "/assets", "/missing.js"})
    EXPECT_EQ(table.find(miss), nullptr) << miss;
}

TEST(AssetTable, DecodesToTheFileBytesAndHashesScripts) {
  for (const char* file : {"index.html", "assets/app.js", "logo.bin", "docs/index.html"})
    EXPECT_EQ(get_asset(embedded_assets(), std::string("/") + file), fixture(file)) << file;
  EXPECT_EQ(get_asset(embedded_assets(), "/nope"), std::nullopt);
  // One script file: 'sha256-' + 44 characters of Base64 + "'".
  ASSERT_EQ(embedded_assets().script_hashes.size(), 1u);
  const auto hash = embedded_assets().script_hashes[0];
  // A 32-byte SHA-256 digest is 44 Base64 characters ending in one '=' pad; with the 8-character
  // "'sha256-" prefix and the closing quote that makes 53.
  EXPECT_EQ(hash.size(), 53u);
  EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='"));
}

TEST(AssetTable, ABrokenStreamCountsAsMissing) {
  static const std::uint8_t junk[] = {0xff, 0xff, 0xff, 0xff, 0x00};
  static const AssetEntry entries[] = {{"/index.html", junk, sizeof junk}};
  // One entry whose bytes do not decode; the key is found, so the failure comes from decoding.
  EmbeddedAssetTable broken{[](std::string_view key) -> const AssetEntry* {
                              return key == entries[0].key ? &entries[0] : nullptr;
                            },
                            entries, {}};
  EXPECT_EQ(get_asset(broken, "/index.html"), std::nullopt);
  // Serving it answers 500 in plain text naming the file, rather than falling back to another
  // page.
  auto response = serve_asset(broken, "dorvel://localhost/", kOrigin);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.content_type, "text/plain");
  EXPECT_NE(response.body.find("index.html"), std::string::npos);
}

TEST(ServeAsset, ResolvesRequestsWithFallbacksAndTypes) {
  struct Case {
    std::string_view request;  // appended to the origin
    std::string served;        // fixture file whose bytes come back
    std::string_view type;
  };
  // Query and fragment are cut at whichever comes first, percent escapes are decoded before
  // lookup, a trailing slash is dropped, and unknown paths get the entry page.
  const std::vector<Case> cases = {
      {"/", "index.html", "text/html"},
      {"", "index.html", "text/html"},
      {"/patients", "index.html", "text/html"},
      {"/index.html/", "index.html", "text/html"},
      {"/%69ndex.html", "index.html", "text/html"},
      {"/assets/app.js?v=1#top", "assets/app.js", "text/javascript"},
      {"/assets/app.js#a?b", "assets/app.js", "text/javascript"},
      {"/assets/style.css", "assets/style.css", "text/css"},
      {"/missing.js", "index.html", "text/html"},   // the entry page, recognised as HTML
      {"/about", "about.html", "text/html"},        // path + ".html"
      {"/docs", "docs/index.html", "text/html"},    // path + "/index.html"
      {"/docs/", "docs/index.html", "text/html"},
      {"/icon.svg", "icon.svg", "image/svg+xml"},   // by extension although it reads as HTML
      {"/data.json", "data.json", "application/json"},
      {"/logo.bin", "logo.bin", "image/png"},       // by signature before extension
      {"//index.html", "index.html", "text/html"},  // one leading "/" only: key stays "/index.html"
      {"/%E0%A4%A", "index.html", "text/html"},     // undecodable bytes become U+FFFD, no crash
  };
  for (const auto& c : cases) {
    auto response = serve(c.request);
    EXPECT_EQ(response.status, 200) << c.request;
    EXPECT_EQ(response.body, fixture(c.served)) << c.request;
    EXPECT_EQ(response.content_type, c.type) << c.request;
    // Every answer names the app's origin as allowed.
    EXPECT_EQ(response.allow_origin, kOrigin) << c.request;
  }
}

TEST(ServeAsset, AnotherOriginGetsTheEntryPage) {
  // A URL of another origin is not looked up by its path; it gets the entry page.
  auto response = serve_asset(embedded_assets(), "https://example.test/assets/app.js", kOrigin);
  EXPECT_EQ(response.body, fixture("index.html"));
  EXPECT_EQ(response.content_type, "text/html");
}

TEST(ServeAsset, ConcurrentRequestsDecodeIndependently) {
  std::vector<std::future<AssetResponse>> pending;
  // Sixteen threads serve the same script at once, and each must get the full, identical bytes.
  for (int i = 0; i < 16; ++i)
    pending.push_back(std::async(std::launch::async, [] { return serve("/assets/app.js"); }));
  const auto expected = fixture("assets/app.js");
  for (auto& f : pending) EXPECT_EQ(f.get().body, expected);
}
