#pragma once
// The front end's files compiled into the executable, and how a page request is answered.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dorvel::context {

struct AssetEntry {
  std::string_view key;  // "/" + path in the distribution directory
  const std::uint8_t* data;
  std::size_t size;      // compressed (one brotli stream)
};

struct EmbeddedAssetTable {
  // Generated perfect-hash look-up: the entry whose stored key equals `key`, else nullptr.
  const AssetEntry* (*find)(std::string_view key);
  std::span<const AssetEntry> entries;
  std::span<const std::string_view> script_hashes;  // "'sha256-…'" per script file
};

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::string allow_origin;  // "Access-Control-Allow-Origin"; empty on a failure
};

// The decompressed bytes of one key, or nullopt when missing or undecodable.
std::optional<std::string> get_asset(const EmbeddedAssetTable& table, std::string_view key);

// Answers a page request: `url` is the whole request URL, `origin` the application origin.
AssetResponse serve_asset(const EmbeddedAssetTable& table, std::string_view url, std::string_view origin);

}  // namespace dorvel::context

namespace dorvel::context {

// Defined by the generated asset library the executable links (the application's or the
// test-mode front end).
const EmbeddedAssetTable& embedded_assets();

}  // namespace dorvel::context
