#pragma once
// The process's one GtkApplication: its identity on the session bus, its windows and its keys.
#include <gtk/gtk.h>

#include <string_view>

namespace dorvel::platform::gtk {

// The application registered by the single-instance check, or, when that found no bus or was
// not made (the automation build), one registered now that claims no name on the bus.
GtkApplication* process_application(std::string_view identifier);

// Gives up the application's name on the session bus once its windows are gone, so that a start
// while this process ends becomes the running instance instead of waiting on this one.
void release_application_name(GtkApplication* app);

}  // namespace dorvel::platform::gtk
