#pragma once
// The update manifest an endpoint answers with.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "context/semver.hpp"

namespace dorvel::plugins::updater {

struct Download {
  std::string url;
  std::string signature;  // Base64 of the signature file's text
};

struct ReleaseManifest {
  context::SemVer version;
  nlohmann::json notes;      // string or null
  nlohmann::json pub_date;   // string or null
  nlohmann::json platforms;  // object, or null when one download serves every platform
  std::optional<Download> any_platform;
  nlohmann::json raw;

  // The download for a platform key such as "linux-x86_64".
  std::optional<Download> download_for(std::string_view platform) const;
};

// nullopt when the text is not a manifest this shell can read.
std::optional<ReleaseManifest> parse_manifest(std::string_view text);

// "<os>-<arch>" of this build.
std::string platform_key();
std::string_view target_os();
std::string_view target_arch();

}  // namespace dorvel::plugins::updater
