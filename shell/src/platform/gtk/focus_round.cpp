#include "platform/gtk/focus_round.hpp"

#include <string>

namespace dorvel::platform::gtk {

namespace {

// The page's first (or last) control, inside the open modal dialog if there is one. Focusing the
// toolkit's own focus guards at the page's edges lets the page place the focus as it would.
constexpr const char* kFocusEdge = R"(forward => {
  const modal = [...document.querySelectorAll('[aria-modal="true"]')].pop();
  const stops = [...(modal ?? document).querySelectorAll('a[href], button, input, select, textarea, [tabindex]')]
    .filter((e) => e.tabIndex >= 0 && !e.disabled && !e.closest('[inert]') && e.getClientRects().length > 0);
  (forward ? stops[0] : stops[stops.length - 1])?.focus();
})";

struct Round {
  WebKitWebView* view;
  // Set once the window's focus has been somewhere: the focus the window gives its view when it
  // first opens is no move into the page.
  bool placed = false;
  // The X time of the last Tab the view took.
  guint32 tab_time = 0;
};

bool is_tab(const GdkEventKey* event) {
  return event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab || event->keyval == GDK_KEY_KP_Tab;
}

void focus_page_edge(WebKitWebView* view, bool forward) {
  const std::string call = std::string("(") + kFocusEdge + ")(" + (forward ? "true" : "false") + ")";
  webkit_web_view_evaluate_javascript(view, call.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The desktop sends Shift+Tab as its own key, which WebKit hands the page as "Unidentified": the
// page's toolkit, which moves the focus itself within its groups (the week grid), would not see
// it as a Tab. As Tab with Shift held it is the same key to WebKit and to the window.
gboolean on_view_key(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval == GDK_KEY_ISO_Left_Tab) event->keyval = GDK_KEY_Tab;
  if (is_tab(event)) static_cast<Round*>(data)->tab_time = event->time;
  return FALSE;
}

// When the page has no control left, WebKit moves the window's focus on itself and then hands the
// same Tab back to the window, which would move it once more, past the first widget. The copy
// still goes through the view, which lets no key through to the page until it has seen it.
gboolean on_window_key(GtkWidget* window, GdkEventKey* event, gpointer data) {
  auto* round = static_cast<Round*>(data);
  auto* view = GTK_WIDGET(round->view);
  if (!is_tab(event) || event->time != round->tab_time || gtk_window_get_focus(GTK_WINDOW(window)) == view) return FALSE;
  gtk_widget_event(view, reinterpret_cast<GdkEvent*>(event));
  return TRUE;
}

void on_set_focus(GtkWindow*, GtkWidget* widget, gpointer data) {
  if (widget) static_cast<Round*>(data)->placed = true;
}

gboolean on_view_focus(GtkWidget* view, GtkDirectionType direction, gpointer data) {
  auto* round = static_cast<Round*>(data);
  const bool tab = direction == GTK_DIR_TAB_FORWARD || direction == GTK_DIR_TAB_BACKWARD;
  if (!tab || !round->placed || gtk_widget_is_focus(view)) return FALSE;
  gtk_widget_grab_focus(view);
  focus_page_edge(round->view, direction == GTK_DIR_TAB_FORWARD);
  return TRUE;
}

}  // namespace

void pass_focus_round(GtkWindow* window, WebKitWebView* view) {
  // The window goes last, after its view.
  auto* round = new Round{view};
  g_object_set_data_full(G_OBJECT(window), "dorvel-focus-round", round, [](gpointer p) { delete static_cast<Round*>(p); });
  g_signal_connect(view, "key-press-event", G_CALLBACK(on_view_key), round);
  g_signal_connect(view, "focus", G_CALLBACK(on_view_focus), round);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_window_key), round);
  g_signal_connect(window, "set-focus", G_CALLBACK(on_set_focus), round);
}

}  // namespace dorvel::platform::gtk
