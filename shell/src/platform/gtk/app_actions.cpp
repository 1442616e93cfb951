/*
 * Registers the application's quit, close, undo and redo actions with their shortcuts, and
 * presents the active window when the application is activated again. Each handler gets the
 * GtkApplication as user data. Quit and close close windows as the window manager's close does,
 * and undo and redo go to the focused web view as editing commands.
 */
#include "platform/gtk/app_actions.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace dorvel::platform::gtk {

namespace {

// Closing goes through delete-event, as the window manager's close button does.
void on_quit(GSimpleAction*, GVariant*, gpointer app) {
  // The list is copied because closing a window can take it out of the application's list while
  // the list is walked.
  GList* windows = g_list_copy(gtk_application_get_windows(GTK_APPLICATION(app)));
  for (GList* w = windows; w; w = w->next) gtk_window_close(GTK_WINDOW(w->data));
  g_list_free(windows);
}

void on_close(GSimpleAction*, GVariant*, gpointer app) {
  // Without an active window nothing happens.
  if (GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(app)))
    gtk_window_close(window);
}

// The web view cuts, copies, pastes and selects all by itself, but leaves undo to the application.
void edit_focused_view(gpointer app, const char* command) {
  GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(app));
  GtkWidget* focus = window ? gtk_window_get_focus(window) : nullptr;
  // Focus on any other widget, or no focus, does nothing.
  if (focus && WEBKIT_IS_WEB_VIEW(focus)) webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(focus), command);
}

void on_undo(GSimpleAction*, GVariant*, gpointer app) { edit_focused_view(app, WEBKIT_EDITING_COMMAND_UNDO); }

void on_redo(GSimpleAction*, GVariant*, gpointer app) { edit_focused_view(app, WEBKIT_EDITING_COMMAND_REDO); }

void on_activate(GApplication* app, gpointer) {
  if (GtkWindow* window = gtk_application_get_active_window(GTK_APPLICATION(app)))
    gtk_window_present(window);
}

void add_action(GtkApplication* app, const char* name, GCallback handler, const char* key) {
  GSimpleAction* action = g_simple_action_new(name, nullptr);
  g_signal_connect(action, "activate", handler, app);
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action));
  // The action map holds its own reference, so the local one is dropped.
  g_object_unref(action);
  const std::string detailed = std::string("app.") + name;
  // The accelerator list must end with null. Each action gets exactly one key.
  const char* keys[] = {key, nullptr};
  gtk_application_set_accels_for_action(app, detailed.c_str(), keys);
}

}  // namespace

void add_app_actions(GtkApplication* app) {
  add_action(app, "quit", G_CALLBACK(on_quit), "<Control>q");
  add_action(app, "close", G_CALLBACK(on_close), "<Control>w");
  add_action(app, "undo", G_CALLBACK(on_undo), "<Control>z");
  add_action(app, "redo", G_CALLBACK(on_redo), "<Control><Shift>z");
  // on_activate only presents an existing active window and creates none.
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), nullptr);
}

}  // namespace dorvel::platform::gtk
