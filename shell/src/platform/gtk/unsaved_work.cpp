/*
 * Tracks whether the page says it has unsaved work. The page posts a question string or null. A
 * string is stored on the view for unsaved_question and, once the view is in a window of a
 * GtkApplication, inhibits logout with a reason in the page's language. A null or non-string
 * message, the start of a new load or an ended web process clears both, and clearing the
 * inhibitor's data lifts the inhibition through its destroy function.
 */
#include "platform/gtk/unsaved_work.hpp"

#include <string>

#include "platform/gtk/page_language.hpp"
#include "platform/shell_texts.hpp"

namespace dorvel::platform::gtk {

namespace {

// The page calls window.webkit.messageHandlers.dorvelUnsaved.postMessage(question or null).
constexpr const char* kHandler = "dorvelUnsaved";
constexpr const char* kQuestion = "dorvel-unsaved-question";
constexpr const char* kInhibitor = "dorvel-logout-inhibitor";

// An inhibition of logout, lifted when it is let go of.
struct Inhibitor {
  // The inhibitor holds its own reference to the application, given up in lift after the
  // uninhibit.
  GtkApplication* app;
  guint cookie;
};

// GObject runs this when the data is replaced or cleared or the view is finalized.
void lift(gpointer data) {
  auto* inhibitor = static_cast<Inhibitor*>(data);
  gtk_application_uninhibit(inhibitor->app, inhibitor->cookie);
  g_object_unref(inhibitor->app);
  delete inhibitor;
}

// The window `view` lies in, once it is in one.
GtkWindow* window_of(WebKitWebView* view) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(top) && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

void inhibit_logout(WebKitWebView* view) {
  // There is one inhibition per view: a later question while one is held replaces the text but
  // keeps the first reason.
  if (g_object_get_data(G_OBJECT(view), kInhibitor)) return;
  GtkWindow* window = window_of(view);
  GtkApplication* app = window ? gtk_window_get_application(window) : nullptr;
  if (!app) return;
  const std::string reason(platform::shell_texts(page_language(view)).unsaved_work);
  const guint cookie = gtk_application_inhibit(app, window, GTK_APPLICATION_INHIBIT_LOGOUT, reason.c_str());
  // Without a session manager to ask there is nothing to hold.
  if (cookie == 0) return;
  g_object_set_data_full(G_OBJECT(view), kInhibitor, new Inhibitor{GTK_APPLICATION(g_object_ref(app)), cookie}, lift);
}

void hold(WebKitWebView* view, const char* question) {
  if (!question) {
    // Setting the data to null runs their destroy functions: g_free for the question and lift for
    // the inhibitor.
    g_object_set_data(G_OBJECT(view), kQuestion, nullptr);
    g_object_set_data(G_OBJECT(view), kInhibitor, nullptr);
    return;
  }
  g_object_set_data_full(G_OBJECT(view), kQuestion, g_strdup(question), g_free);
  inhibit_logout(view);
}

void on_told(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    hold(WEBKIT_WEB_VIEW(view), nullptr);
    return;
  }
  char* question = jsc_value_to_string(value);
  hold(WEBKIT_WEB_VIEW(view), question);
  g_free(question);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // A new load means a new page that has announced nothing yet, so the old question and inhibition
  // go.
  if (event == WEBKIT_LOAD_STARTED) hold(view, nullptr);
}

// The work went with the page.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) { hold(view, nullptr); }

}  // namespace

void hear_unsaved_work(WebKitUserContentManager* manager, WebKitWebView* view) {
  g_signal_connect_object(manager, (std::string("script-message-received::") + kHandler).c_str(),
                          G_CALLBACK(on_told), view, G_CONNECT_DEFAULT);
  webkit_user_content_manager_register_script_message_handler(manager, kHandler);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

std::string unsaved_question(WebKitWebView* view) {
  const auto* question = static_cast<const char*>(g_object_get_data(G_OBJECT(view), kQuestion));
  // Empty while no question is held.
  return question ? question : "";
}

}  // namespace dorvel::platform::gtk
