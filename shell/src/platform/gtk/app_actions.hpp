#pragma once
// What the desktop asks of the application: Ctrl+Q quits, Ctrl+W closes the window, Ctrl+Z and
// Ctrl+Shift+Z undo and redo in the page's fields, and a second start presents the running window.
#include <gtk/gtk.h>

namespace dorvel::platform::gtk {

void add_app_actions(GtkApplication* app);

}  // namespace dorvel::platform::gtk
