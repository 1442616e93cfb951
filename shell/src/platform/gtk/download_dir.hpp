#pragma once
#include <filesystem>

namespace dorvel::platform::gtk {

// GLib's download directory, else $HOME/Downloads.
std::filesystem::path user_download_dir();

}  // namespace dorvel::platform::gtk
