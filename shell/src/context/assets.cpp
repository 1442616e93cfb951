#include "context/assets.hpp"

#include <brotli/decode.h>

#include <array>
#include <memory>

#include "context/content_type.hpp"
#include "text/percent.hpp"
#include "text/utf8.hpp"

namespace dorvel::context {

namespace {

constexpr std::size_t kChunk = 4096;

struct DecoderDeleter {
  void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};

std::optional<std::string> brotli_decode(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return std::nullopt;
  std::string out;
  std::array<std::uint8_t, kChunk> buffer;
  const std::uint8_t* next_in = data;
  std::size_t avail_in = size;
  while (true) {
    std::uint8_t* next_out = buffer.data();
    std::size_t avail_out = buffer.size();
    auto result = BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out,
                                                &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - avail_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // Bytes after the end of the stream mean the entry is not one stream.
      if (avail_in != 0) return std::nullopt;
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // an error, or input ended inside the stream
  }
}

// Step one of answering a request: the path under the origin, query and fragment cut off.
std::string_view request_path(std::string_view url, std::string_view origin) {
  url = url.substr(0, url.find_first_of("?#"));
  if (!url.starts_with(origin)) return {};
  return url.substr(origin.size());
}

// "/" + path, unless the path already begins with "/".
std::string to_key(const std::string& path) { return path.starts_with('/') ? path : "/" + path; }

// The path the fallbacks and the content type work on: one trailing "/" off, percent-decoded,
// empty becomes "index.html", one leading "/" off.
std::string normalise(std::string_view path) {
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = text::utf8_lossy(text::percent_decode_lenient(path));
  if (decoded.empty()) return "index.html";
  if (decoded.starts_with('/')) decoded.erase(0, 1);
  return decoded;
}

}  // namespace

std::optional<std::string> get_asset(const EmbeddedAssetTable& table, std::string_view key) {
  const AssetEntry* entry = table.find(key);
  if (!entry) return std::nullopt;
  return brotli_decode(entry->data, entry->size);
}

AssetResponse serve_asset(const EmbeddedAssetTable& table, std::string_view url, std::string_view origin) {
  const std::string path = normalise(request_path(url, origin));
  for (const std::string& candidate : {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    const std::string key = to_key(candidate);
    auto bytes = get_asset(table, key);
    if (!bytes) continue;
    if (key.ends_with(".html")) *bytes = text::utf8_lossy(*bytes);
    AssetResponse response;
    response.content_type = asset_content_type(path, *bytes);
    response.body = std::move(*bytes);
    response.allow_origin = std::string(origin);
    return response;
  }
  return {500, "text/plain", "asset not found: " + path, {}};
}

}  // namespace dorvel::context
