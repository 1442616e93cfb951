/*
 * Reads the JSON an update endpoint answers with into a ReleaseManifest and picks the download for
 * this build's platform key. The version must parse as a semantic version, and notes and pub_date
 * must be strings, null or absent. There must also be either a platforms object or a top-level url
 * and signature. Anything else yields nullopt.
 */
#include "plugins/updater/release_manifest.hpp"

#include "bridge/json_nesting.hpp"

namespace dorvel::plugins::updater {

namespace {

// Both url and signature must be strings, so a platform entry lacking either gives no download.
std::optional<Download> download_of(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto url = entry.find("url");
  auto signature = entry.find("signature");
  if (url == entry.end() || !url->is_string() || signature == entry.end() ||
      !signature->is_string())
    return std::nullopt;
  return Download{url->get<std::string>(), signature->get<std::string>()};
}

bool string_or_absent(const nlohmann::json& manifest, const char* key) {
  auto it = manifest.find(key);
  return it == manifest.end() || it->is_null() || it->is_string();
}

nlohmann::json member_or_null(const nlohmann::json& manifest, const char* key) {
  auto it = manifest.find(key);
  return it == manifest.end() ? nlohmann::json() : *it;
}

}  // namespace

std::optional<Download> ReleaseManifest::download_for(std::string_view platform) const {
  // Without a platforms object, every key gets the same download.
  if (any_platform) return any_platform;
  auto it = platforms.find(std::string(platform));
  if (it == platforms.end()) return std::nullopt;
  return download_of(*it);
}

std::optional<ReleaseManifest> parse_manifest(std::string_view text) {
  // The manifest is kept and handed to the page whole, so it is bounded as the page's own JSON is.
  auto json = bridge::parse_page_json(text);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto version = json.find("version");
  if (version == json.end() || !version->is_string()) return std::nullopt;
  // Every leading 'v' is dropped before parsing, so "v1.2.0" is read as "1.2.0".
  std::string_view published = version->get_ref<const std::string&>();
  while (!published.empty() && published.front() == 'v') published.remove_prefix(1);
  auto parsed = context::SemVer::parse(published);
  if (!parsed || !string_or_absent(json, "notes") || !string_or_absent(json, "pub_date"))
    return std::nullopt;

  ReleaseManifest manifest{*parsed, member_or_null(json, "notes"), member_or_null(json, "pub_date"),
                           nullptr, std::nullopt, json};
  auto platforms = json.find("platforms");
  // A platforms member that is not an object is ignored, and the top-level url and signature must
  // then serve every platform.
  if (platforms != json.end() && platforms->is_object()) {
    manifest.platforms = *platforms;
  } else {
    manifest.any_platform = download_of(json);
    if (!manifest.any_platform) return std::nullopt;
  }
  return manifest;
}

std::string_view target_os() {
#if defined(__APPLE__)
  return "darwin";
#else
  return "linux";
#endif
}

std::string_view target_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#else
#error "no update platform key for this architecture"
#endif
}

// For example "linux-x86_64" or "darwin-aarch64". An architecture other than these two stops the
// build.
std::string platform_key() { return std::string(target_os()) + "-" + std::string(target_arch()); }

}  // namespace dorvel::plugins::updater
