#pragma once
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// Shows the page's alert, confirm and prompt as dialogs modal to the window, titled with the
// window's name and with buttons in the page's language.
void show_script_dialogs_modally(WebKitWebView* view, GtkWindow* window);

}  // namespace dorvel::platform::gtk
