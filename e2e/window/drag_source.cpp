// Test helper for the real-window tests: a file manager's or a browser's side of a drag.
//
//   drag_source <title> <uri>   shows a window of that title at x = 1000 whose
//                               whole surface drags <uri> (a file:// URI or a link) when pressed
//                               and moved, as text/uri-list and as plain text; prints "ready" once
//                               the window is drawn, "began" when a drag begins, "ended" when it
//                               ends, each on a line of its own
#include <gtk/gtk.h>

#include <cstdio>

namespace {

enum Target : guint { kUriList, kText };

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer uri) {
  if (info == kUriList) {
    gchar* uris[] = {static_cast<gchar*>(uri), nullptr};
    gtk_selection_data_set_uris(data, uris);
  } else {
    gtk_selection_data_set_text(data, static_cast<const gchar*>(uri), -1);
  }
}

void say(const char* what) {
  g_print("%s\n", what);
  fflush(stdout);
}

gboolean on_drawn(GtkWidget* window, cairo_t*, gpointer handler) {
  g_signal_handler_disconnect(window, *static_cast<gulong*>(handler));
  say("ready");
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc != 3) {
    g_printerr("usage: drag_source <title> <uri>\n");
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argv[1]);
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  gtk_window_move(GTK_WINDOW(window), 1000, 20);  // right of an 800 px window on the tests' 1280 px screen
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(area), gtk_label_new("drag"));
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, kUriList},
                              {const_cast<gchar*>("text/plain;charset=utf-8"), 0, kText}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, G_N_ELEMENTS(targets), GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_drag_data_get), argv[2]);
  g_signal_connect(area, "drag-begin", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer) { say("began"); }),
                   nullptr);
  g_signal_connect(area, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer) { say("ended"); }),
                   nullptr);
  static gulong drawn = 0;
  drawn = g_signal_connect_after(window, "draw", G_CALLBACK(on_drawn), &drawn);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
