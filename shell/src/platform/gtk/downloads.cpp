#include "platform/gtk/downloads.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/download_name.hpp"
#include "platform/gtk/download_dir.hpp"
#include "platform/gtk/download_notice.hpp"

namespace dorvel::platform::gtk {

namespace {

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const auto dir = user_download_dir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto target = unique_download_path(dir, suggested ? suggested : "");
  std::unique_ptr<char, decltype(&g_free)> uri(g_filename_to_uri(target.c_str(), nullptr, nullptr), g_free);
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

constexpr const char* kFailed = "dorvel-failed";

std::string destination_name(WebKitDownload* download) {
  if (const char* uri = webkit_download_get_destination(download)) {
    std::unique_ptr<char, decltype(&g_free)> file(g_filename_from_uri(uri, nullptr, nullptr), g_free);
    if (file) return std::filesystem::path(file.get()).filename().string();
  }
  WebKitURIResponse* response = webkit_download_get_response(download);
  const char* suggested = response ? webkit_uri_response_get_suggested_filename(response) : nullptr;
  return suggested ? suggested : "";
}

void on_failed(WebKitDownload* download, GError*, gpointer) {
  g_object_set_data(G_OBJECT(download), kFailed, GINT_TO_POINTER(1));
}

// "finished" follows "failed" too; only now is the file complete, or known to be missing.
void on_finished(WebKitDownload* download, gpointer) {
  DownloadNotice* notice = DownloadNotice::of(webkit_download_get_web_view(download));
  if (!notice) return;
  if (g_object_get_data(G_OBJECT(download), kFailed)) {
    notice->show_failed(destination_name(download));
    return;
  }
  std::unique_ptr<char, decltype(&g_free)> file(
      g_filename_from_uri(webkit_download_get_destination(download), nullptr, nullptr), g_free);
  if (file) notice->show_saved(file.get());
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
