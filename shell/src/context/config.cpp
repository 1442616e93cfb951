/*
 * Builds the application's fixed configuration and package information, checking the URL and
 * version texts it takes from the build settings. An invalid URL or version throws
 * std::runtime_error, so a bad build setting stops make_config or make_package_info instead of
 * producing a partial record.
 */
#include "context/config.hpp"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

#include "context/build_settings.hpp"

namespace dorvel::context {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// curl's parser is used only to validate; the input text is returned unchanged, not curl's
// normalised form.
std::string checked_url(std::string_view text) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
    throw std::runtime_error("invalid URL in the configuration: " + std::string(text));
  return std::string(text);
}

SemVer checked_version(std::string_view text) {
  auto version = SemVer::parse(text);
  if (!version) throw std::runtime_error("invalid version in the configuration: " + std::string(text));
  return *version;
}

WindowConfig main_window() {
  WindowConfig window;
  window.label = "main";
  window.title = "Dorvel";
  window.url = "index.html";
  window.width = 800;
  window.height = 600;
  return window;
}

// Evaluated inside make_config, so an invalid update endpoint throws there.
nlohmann::json plugin_sections() {
  return {{"updater",
           {{"endpoints", nlohmann::json::array({checked_url(build::kUpdateEndpoint)})},
            {"pubkey", std::string(build::kUpdatePubkey)},
            {"windows", {{"installMode", "passive"}}}}}};
}

}  // namespace

Config make_config() {
  Config config;
  config.product_name = "Dorvel";
  // The version is parsed and then printed again, so config.version is SemVer's rendering of
  // build::kVersion.
  config.version = checked_version(build::kVersion).to_string();
  config.identifier = std::string(kIdentifier);
  config.security.capabilities = {"main-capability"};
  config.windows = {main_window()};
  config.frontend_dist = "../dist";
  config.dev_url = checked_url("http://localhost:5173");
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.icns", "icons/icon.ico"};
  config.plugins = plugin_sections();
  return config;
}

PackageInfo make_package_info() {
  // Uses the same checked version as make_config, but keeps it as a SemVer instead of text.
  return {"Dorvel", checked_version(build::kVersion), "Dorvel - Medical clinic management app", "dorvel"};
}

}  // namespace dorvel::context
