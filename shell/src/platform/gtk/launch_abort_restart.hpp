#pragma once
// WebKit's process launcher ends the whole application with a fatal log when a new web process
// dies before it has sent its process id, which an out-of-memory kill or a web process failing at
// its start does. That log runs in WebKit's own main-loop callback, out of the shell's reach, so
// the shell takes it instead of GLib: it ends WebKit's processes and starts the program again in
// the same process, which comes back on Home. A second such failure within a minute of that
// restart ends the application as before, so that it can never restart in a loop.
#include <gtk/gtk.h>

namespace dorvel::platform::gtk {

// Called once, before WebKit starts a process; `app` gives up its name on the bus at a restart.
void restart_on_launch_abort(GtkApplication* app);

}  // namespace dorvel::platform::gtk
