#pragma once
// The window stays the application's: its page never leaves the application's own origin. A link
// that would leave it goes to the system's default application, as the page-link script sends such
// links; every other way out (a script, a form, a refresh, a drop, a new window, history, a reload)
// goes nowhere. WebKit's decision does not tell a frame's navigation from the page's, so frames are
// held to the origin too; the application has none of another origin. The main frame shows only
// the application's own pages: never an object URL or a data: URL that was not taken as a download.
#include <webkit2/webkit2.h>

#include "platform/launcher.hpp"

namespace dorvel::platform::gtk {

void keep_on_application_origin(WebKitWebView* view, Launcher& launcher);

}  // namespace dorvel::platform::gtk
