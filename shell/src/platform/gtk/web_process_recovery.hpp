#pragma once
// A web process that ends unexpectedly leaves its view with its last frame and nothing behind it.
// After a short pause the view loads the application page again, marked so that the page, which
// opens on Home, tells the user that unsaved input was lost; the records are in the database. A
// web process that keeps dying (at its start, say, or for lack of memory) is not started again and
// again: after a few deaths in a short time the window says so and waits for the user to try again.
#include <webkit2/webkit2.h>

#include <string>

namespace dorvel::platform::gtk {

// From now on, `view` recovers so whenever its web process crashes or is ended for its memory,
// and logs why. `view` lies in the overlay that DownloadNotice::lay_over made.
void reload_when_web_process_ends(WebKitWebView* view, const std::string& uri);

}  // namespace dorvel::platform::gtk
