#pragma once
// Closing a window goes through its page: a page that holds unsaved work asks first, in its own
// words, and the window stays when the user stays; one that holds none closes at once. A view under
// automation asks the same, from what its page told the shell (WebKit would let the page go).
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// The window's close button, Ctrl+W and Ctrl+Q (which close through delete-event) ask `view`'s
// page; the window goes once the page lets it, or when a client driving the view closes it.
void close_through_page(GtkWindow* window, WebKitWebView* view);

}  // namespace dorvel::platform::gtk
