/*
 * Serves the page's "check" and "download_and_install" commands. Setup fixes the running version,
 * install folder, endpoints and public key. A check tries the endpoints in order and stores the
 * offered update under a fresh rid. An install looks that rid up, downloads into a work folder
 * beside the install folder, verifies the signature and swaps the folders. mutex_ guards the
 * pending map and the rid counter. installing_ lets one install run at a time and keeps a check
 * from clearing folders an install still uses.
 */
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "context/app_context.hpp"
#include "net/https_client.hpp"
#include "plugins/registry.hpp"
#include "plugins/shell_services.hpp"
#include "plugins/updater/archive_download.hpp"
#include "plugins/updater/folder_installer.hpp"
#include "plugins/updater/minisign.hpp"
#include "plugins/updater/release_manifest.hpp"
#include "plugins/updater/work_folders.hpp"

namespace dorvel::plugins {

namespace {

using namespace updater;

constexpr const char* kNoManifest = "Could not fetch a valid release JSON from the remote";
// This platform installs a packed copy of the install folder, as macOS installs its bundle.
constexpr std::string_view kBundleType = "app";
// A manifest names one version and its downloads; a longer answer is no manifest of ours, and the
// whole of it would be handed to the page.
constexpr std::uint64_t kMaxManifestBytes = 1 << 20;

// The search resumes after the inserted value, so a value holding the placeholder is not expanded
// again: "{{a}}" replaced by "x{{a}}" gives "x{{a}}".
void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

struct PendingUpdate {
  ReleaseManifest manifest;
  Download download;
};

class UpdaterPlugin final : public Plugin {
 public:
  explicit UpdaterPlugin(UpdaterOptions options) : options_(std::move(options)) {
    // From here on options_.mover is never null, so later calls dereference it unchecked.
    if (!options_.mover) options_.mover = make_rename_mover();
  }

  std::string_view name() const override { return "updater"; }

  void setup(const nlohmann::json& section, ShellServices& services) override {
    current_ = services.context.package.version;
    // If both sources are empty, install_dir_ stays empty. Checks then skip the clearing, and
    // installs are rejected.
    install_dir_ = options_.install_dir.empty() ? services.paths.install_dir : options_.install_dir;
    read_endpoints(section);
    read_public_key(section);
  }

  // Quitting must not wait for a check or a download: the transfer is dropped, and the download's
  // folder goes with its call, as the next check would clear it.
  void on_exit() override { exiting_ = true; }

  bool handle(const bridge::InvocationPtr& call) override {
    if (call->command() == "check") {
      check(*call);
    } else if (call->command() == "download_and_install") {
      download_and_install(*call);
    } else {
      return false;
    }
    return true;
  }

 private:
  void read_endpoints(const nlohmann::json& section) {
    if (!options_.endpoints.empty()) {
      endpoints_ = options_.endpoints;
    } else if (section.is_object() && section.contains("endpoints")) {
      const auto& list = section["endpoints"];
      if (!list.is_array()) throw std::runtime_error("updater: `endpoints` must be a list of URLs");
      for (const auto& endpoint : list) {
        if (!endpoint.is_string()) throw std::runtime_error("updater: an endpoint is not a URL");
        endpoints_.push_back(endpoint.get<std::string>());
      }
    }
    // Each endpoint is judged after its placeholders are filled, and any failure throws out of
    // setup.
    for (const auto& endpoint : endpoints_)
      if (!net::url_allowed(fill(endpoint), false))
        throw std::runtime_error("updater: the update endpoint must use https: " + endpoint);
  }

  void read_public_key(const nlohmann::json& section) {
    if (!section.is_object() || !section.contains("pubkey") || !section["pubkey"].is_string() ||
        section["pubkey"].get_ref<const std::string&>().empty())
      throw std::runtime_error("updater: the configuration has no public key");
    // A missing, non-string, empty or unparsable key fails setup, so download_and_install can
    // dereference key_ unchecked.
    key_ = parse_public_key(section["pubkey"].get_ref<const std::string&>());
    if (!key_) throw std::runtime_error("updater: the public key is not a minisign public key");
  }

  std::string fill(std::string url) const {
    replace_all(url, "{{current_version}}", current_.to_string());
    replace_all(url, "{{target}}", target_os());
    replace_all(url, "{{arch}}", target_arch());
    replace_all(url, "{{bundle_type}}", kBundleType);
    return url;
  }

  net::Request request_for(std::string url) const {
    net::Request request;
    request.url = std::move(url);
    request.ca_file = options_.ca_file;
    // Hands the transfer the exiting_ flag that on_exit sets.
    request.abandon = &exiting_;
    return request;
  }

  void check(bridge::Invocation& call) {
    clear_what_an_install_left();
    for (const auto& endpoint : endpoints_) {
      auto request = request_for(fill(endpoint));
      request.headers.push_back("Accept: application/json");
      net::Response response;
      // On a transport error, a non-success status or an unreadable body, the next endpoint is
      // tried. A 204 means no update and ends the search at once.
      try {
        response = net::fetch(request, kMaxManifestBytes);
      } catch (const net::TransportError&) {
        continue;
      }
      if (response.status == 204) return call.resolve(nullptr);
      if (!net::is_success(response.status)) continue;
      if (auto manifest = parse_manifest(response.body)) return offer(call, std::move(*manifest));
    }
    call.reject(kNoManifest);
  }

  void offer(bridge::Invocation& call, ReleaseManifest manifest) {
    // A version equal to or older than the running one resolves null, the same answer as a 204.
    if (manifest.version <= current_) return call.resolve(nullptr);
    auto download = manifest.download_for(platform_key());
    if (!download)
      return call.reject("the platform " + platform_key() + " was not found in the release JSON");
    nlohmann::json record = {{"currentVersion", current_.to_string()},
                             {"version", manifest.version.to_string()},
                             {"date", manifest.pub_date},
                             {"body", manifest.notes},
                             {"rawJson", manifest.raw}};
    {
      std::lock_guard lock(mutex_);
      // The rid is read and advanced under the lock, so concurrent checks get distinct rids. Each
      // offer adds an entry, and only a successful install removes one.
      record["rid"] = next_rid_;
      pending_.emplace(next_rid_++, PendingUpdate{std::move(manifest), std::move(*download)});
    }
    call.resolve(record);
  }

  // Not while an install of this run is under way: its folders are not left yet.
  void clear_what_an_install_left() {
    if (install_dir_.empty()) return;
    // If an install holds installing_, the clearing is skipped instead of waiting for it.
    std::unique_lock installing(installing_, std::try_to_lock);
    if (installing) clear_interrupted_install(install_dir_, *options_.mover);
  }

  std::optional<PendingUpdate> pending(std::uint64_t rid) {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(rid);
    if (it == pending_.end()) return std::nullopt;
    // Returns a copy, so the install can use it after the lock is released.
    return it->second;
  }

  void download_and_install(bridge::Invocation& call) {
    const auto rid = call.arg<std::uint64_t>("rid");
    auto channel = call.channel_arg("onEvent");
    auto update = pending(rid);
    if (!update) return call.reject("no pending update with rid " + std::to_string(rid));
    if (install_dir_.empty())
      return call.reject("the install folder of the application is unknown");
    try {
      // The lock is declared before the folder and the download, so it is released only after both
      // are destroyed.
      std::lock_guard installing(installing_);  // two installs at once would trade folders
      WorkFolder folder(install_dir_, WorkPurpose::download);
      ArchiveDownload download(folder.path() / "update.tar.gz", std::move(channel),
                               options_.download_limits);
      if (auto failure = fetch_archive(update->download.url, download)) return call.reject(*failure);
      // The signature is checked before install_update touches the install folder. The versions
      // let the installer refuse an archive whose version file disagrees.
      if (!verify_signature(download.signed_data(), update->download.signature, *key_))
        return call.reject("The signature verification failed");
      install_update(folder.path() / "update.tar.gz", install_dir_,
                     {update->manifest.version, current_}, *options_.mover);
    } catch (const std::exception& e) {
      // Any exception becomes the rejection text, and the pending entry stays, so the same rid can
      // be tried again.
      return call.reject(e.what());
    }
    {
      std::lock_guard lock(mutex_);
      pending_.erase(rid);
    }
    call.resolve(nullptr);
  }

  // The failure's text, or nothing once the archive is whole in its file.
  std::optional<std::string> fetch_archive(const std::string& url, ArchiveDownload& download) {
    auto request = request_for(url);
    // The overall timeout is zeroed, and the slow-rate settings from the download limits are
    // copied in.
    request.timeout = std::chrono::milliseconds(0);  // the download's own limits bound it
    request.slow_bytes_per_second = options_.download_limits.slow_bytes_per_second;
    request.slow_for = options_.download_limits.slow_for;
    long status = 0;
    try {
      status = net::perform(request, download);
    } catch (const net::TransportError& e) {
      return std::string("Download failed: ") + e.what();
    }
    // The download judges the status and returns the failure text, or nothing when the archive is
    // complete. A transport error returns before this point.
    return download.finish(status);
  }

  UpdaterOptions options_;
  context::SemVer current_;
  std::filesystem::path install_dir_;
  std::vector<std::string> endpoints_;
  std::optional<PublicKey> key_;
  std::mutex mutex_;
  std::mutex installing_;
  std::uint64_t next_rid_ = 1;
  std::unordered_map<std::uint64_t, PendingUpdate> pending_;
  std::atomic<bool> exiting_{false};
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin(UpdaterOptions options) {
  return std::make_unique<UpdaterPlugin>(std::move(options));
}

}  // namespace dorvel::plugins
