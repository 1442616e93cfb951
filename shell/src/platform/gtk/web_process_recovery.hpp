#pragma once
// A web process that ends unexpectedly leaves its view with its last frame and nothing behind it.
// The view then loads the application page again, marked so that the page, which opens on Home,
// tells the user that unsaved input was lost; the records are in the database.
#include <webkit2/webkit2.h>

#include <string>

namespace dorvel::platform::gtk {

// From now on, `view` loads `uri` again whenever its web process crashes or is ended for its
// memory, and logs why.
void reload_when_web_process_ends(WebKitWebView* view, const std::string& uri);

}  // namespace dorvel::platform::gtk
