#pragma once
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// Saves the downloads pages start into the user's download folder, under a cleaned name that
// never replaces an existing file, as files of the user's alone; the notice over the page that
// started one says where it went.
void save_downloads_to_download_dir(WebKitWebContext* context);

}  // namespace dorvel::platform::gtk
