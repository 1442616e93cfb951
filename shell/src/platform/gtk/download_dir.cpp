/*
 * Answers GLib's download directory, or Downloads under the home directory when GLib gives none or
 * an empty one.
 */
#include "platform/gtk/download_dir.hpp"

#include <glib.h>

namespace dorvel::platform::gtk {

std::filesystem::path user_download_dir() {
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

}  // namespace dorvel::platform::gtk
