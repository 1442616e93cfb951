#include "platform/gtk/downloads.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/download_failure.hpp"
#include "platform/download_name.hpp"
#include "platform/gtk/download_dir.hpp"
#include "platform/gtk/download_notice.hpp"
#include "platform/private_files.hpp"

namespace dorvel::platform::gtk {

namespace {

// WebKit gives a download the mode of any new file, readable by every account. So each is written
// into a folder of the user's own beside the others, out of which the complete file comes as the
// user's alone (place_download). Inside, the file has a short name of its own, which WebKit
// lengthens while it writes.
struct Staging {
  std::filesystem::path folder;  // empty when none could be made
  std::string name;              // the cleaned suggested name
  std::optional<DownloadFailure> failed;
  std::filesystem::path file() const { return folder / "download"; }
};

constexpr const char* kStaging = "dorvel-staging";

void free_staging(gpointer staging) { delete static_cast<Staging*>(staging); }

Staging* staging_of(WebKitDownload* download) {
  return static_cast<Staging*>(g_object_get_data(G_OBJECT(download), kStaging));
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const auto dir = user_download_dir();
  std::error_code ec;
  // A download folder the shell makes is the user's alone; one that is there keeps its mode.
  create_private_dir(dir, ec);
  auto* staging = new Staging{new_private_dir(dir / ".dorvel-download-XXXXXX"), safe_download_name(suggested ? suggested : ""), std::nullopt};
  g_object_set_data_full(G_OBJECT(download), kStaging, staging, free_staging);
  std::unique_ptr<char, decltype(&g_free)> uri(
      staging->folder.empty() ? nullptr : g_filename_to_uri(staging->file().c_str(), nullptr, nullptr), g_free);
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

std::string suggested_name(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  const char* suggested = response ? webkit_uri_response_get_suggested_filename(response) : nullptr;
  return suggested ? suggested : "";
}

std::optional<std::uint64_t> announced_length(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  const guint64 length = response ? webkit_uri_response_get_content_length(response) : 0;
  if (length == 0) return std::nullopt;
  return length;
}

// Read now: the web view has already removed what it wrote, so the space is there again, but the
// announced length still tells whether the disk could have held it.
void on_failed(WebKitDownload* download, GError*, gpointer) {
  Staging* staging = staging_of(download);
  if (!staging) return;
  staging->failed = staging->folder.empty() ? DownloadFailure::unknown
                                            : download_failure(staging->folder, announced_length(download));
}

// "finished" follows "failed" too; only now is the file complete, or known to be missing.
void on_finished(WebKitDownload* download, gpointer) {
  const Staging* staging = staging_of(download);
  std::filesystem::path saved;
  DownloadFailure failure = DownloadFailure::unknown;
  std::error_code ec;
  if (staging && !staging->folder.empty()) {
    if (staging->failed) {
      failure = *staging->failed;
    } else {
      saved = place_download(staging->file(), staging->folder.parent_path(), staging->name, ec);
      failure = download_failure(ec);
    }
    std::error_code ignored;
    std::filesystem::remove_all(staging->folder, ignored);
  }
  DownloadNotice* notice = DownloadNotice::of(webkit_download_get_web_view(download));
  if (!notice) return;
  if (saved.empty()) {
    notice->show_failed(staging ? staging->name : suggested_name(download), failure);
    return;
  }
  notice->show_saved(saved);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void save_downloads_to_download_dir(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace dorvel::platform::gtk
