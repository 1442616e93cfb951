#pragma once
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// Shows the page's alert, confirm and prompt as dialogs modal to the window.
void show_script_dialogs_modally(WebKitWebView* view, GtkWindow* window);

}  // namespace dorvel::platform::gtk
