#include "platform/gtk/downloads.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/download_name.hpp"
#include "platform/gtk/download_dir.hpp"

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

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

void save_downloads_to_download_dir(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace dorvel::platform::gtk
