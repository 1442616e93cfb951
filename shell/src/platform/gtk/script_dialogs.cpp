/*
 * Replaces WebKit's own script dialogs with GTK message dialogs modal to the given window. An
 * alert gets one OK button, every other kind also gets Cancel, and a prompt adds a text entry
 * filled with its default text. The button labels come from the shell texts for the language the
 * page last announced. gtk_dialog_run blocks in its own loop until the user answers, and the
 * answer is then written back to WebKit's dialog.
 */
#include "platform/gtk/script_dialogs.hpp"

#include <string>

#include "platform/shell_texts.hpp"
#include "platform/gtk/page_language.hpp"

namespace dorvel::platform::gtk {

namespace {

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer data) {
  // WebDriver's alert commands answer only the dialog that WebKit builds itself; a view driven by
  // automation leaves the dialog to WebKit, so a driven alert is read and closed like a user's.
  if (webkit_web_view_is_controlled_by_automation(view)) return FALSE;
  auto* window = GTK_WINDOW(data);
  const auto type = webkit_script_dialog_get_dialog_type(dialog);
  // question is true for confirm, prompt and the leave-page confirm alike; only an alert lacks
  // Cancel.
  const bool question = type != WEBKIT_SCRIPT_DIALOG_ALERT;
  const auto& texts = platform::shell_texts(page_language(view));
  GtkWidget* box = gtk_message_dialog_new(window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE,
                                          "%s", webkit_script_dialog_get_message(dialog));
  // The application's name, as its window bears it.
  gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(window));
  if (question) gtk_dialog_add_button(GTK_DIALOG(box), std::string(texts.cancel).c_str(), GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), std::string(texts.ok).c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  GtkWidget* entry = nullptr;
  if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
    entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), webkit_script_dialog_prompt_get_default_text(dialog));
    // Enter in the entry triggers the default response, OK.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))), entry,
                     FALSE, FALSE, 0);
    gtk_widget_show(entry);
  }
  // Closing the dialog any other way gives a response other than OK, so it counts as Cancel.
  const bool ok = gtk_dialog_run(GTK_DIALOG(box)) == GTK_RESPONSE_OK;
  if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, ok);
  if (entry && ok) webkit_script_dialog_prompt_set_text(dialog, gtk_entry_get_text(GTK_ENTRY(entry)));
  gtk_widget_destroy(box);
  // TRUE tells WebKit the dialog was handled, so it shows none of its own.
  return TRUE;
}

}  // namespace

void show_script_dialogs_modally(WebKitWebView* view, GtkWindow* window) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), window);
}

}  // namespace dorvel::platform::gtk
