#include "platform/gtk/close_guard.hpp"

#include <string>

#include "platform/shell_texts.hpp"
#include "platform/gtk/page_language.hpp"
#include "platform/gtk/unsaved_work.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr const char* kAsking = "dorvel-asking-before-close";

bool asking(WebKitWebView* view) { return g_object_get_data(G_OBJECT(view), kAsking) != nullptr; }

// Asks the page's `question` over `window`; answers whether the user lets the work go.
bool lets_go(GtkWindow* window, WebKitWebView* view, const char* question) {
  const auto& texts = platform::shell_texts(page_language(view));
  GtkWidget* box = gtk_message_dialog_new(window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s", question);
  gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(window));
  gtk_dialog_add_button(GTK_DIALOG(box), std::string(texts.close_anyway).c_str(), GTK_RESPONSE_ACCEPT);
  GtkWidget* stay = gtk_dialog_add_button(GTK_DIALOG(box), std::string(texts.stay).c_str(), GTK_RESPONSE_CANCEL);
  // Enter, Escape and the dialog's own close button all keep the work.
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
  gtk_widget_grab_focus(stay);
  g_object_set_data(G_OBJECT(view), kAsking, box);
  const bool leave = gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_ACCEPT;
  g_object_set_data(G_OBJECT(view), kAsking, nullptr);
  gtk_widget_destroy(box);
  return leave;
}

// WebKit lets every page of a view under automation go without its question, as WebDriver wants;
// there the shell asks the question the page told it, so that the test build asks as users see.
gboolean ask_for_automated_page(GtkWindow* window, WebKitWebView* view) {
  const std::string question = unsaved_question(view);
  if (question.empty()) {
    webkit_web_view_try_close(view);
  } else if (lets_go(window, view, question.c_str())) {
    gtk_widget_destroy(GTK_WIDGET(window));
  }
  return TRUE;
}

// The page answers through "close" when nothing holds it, or through its question.
gboolean on_delete(GtkWidget* window, GdkEvent*, gpointer data) {
  auto* view = WEBKIT_WEB_VIEW(data);
  if (asking(view)) return TRUE;
  // A page that no longer answers would hold the window for ever.
  if (!webkit_web_view_get_is_web_process_responsive(view)) return FALSE;
  if (webkit_web_view_is_controlled_by_automation(view)) return ask_for_automated_page(GTK_WINDOW(window), view);
  webkit_web_view_try_close(view);
  return TRUE;
}

void on_page_closed(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

gboolean on_question(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer window) {
  if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
  webkit_script_dialog_confirm_set_confirmed(dialog, lets_go(GTK_WINDOW(window), view, webkit_script_dialog_get_message(dialog)));
  return TRUE;
}

}  // namespace

void close_through_page(GtkWindow* window, WebKitWebView* view) {
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), view);
  g_signal_connect(view, "close", G_CALLBACK(on_page_closed), window);
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_question), window);
}

}  // namespace dorvel::platform::gtk
