/*
 * Keeps the language the page announces as data on its view: each string the page posts to the
 * handler replaces the last one under a fixed key, and page_language reads it back.
 */
#include "platform/gtk/page_language.hpp"

namespace dorvel::platform::gtk {

namespace {

// The page calls window.webkit.messageHandlers.dorvelLanguage.postMessage(language).
constexpr const char* kHandler = "dorvelLanguage";
constexpr const char* kKey = "dorvel-page-language";

void on_announced(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // A message that is not a string is dropped, so the language last announced stays.
  if (!jsc_value_is_string(value)) return;
  g_object_set_data_full(G_OBJECT(view), kKey, jsc_value_to_string(value), g_free);
}

}  // namespace

void hear_page_language(WebKitUserContentManager* manager, WebKitWebView* view) {
  // Connecting to the view as object disconnects the handler when the view is finalized, so no
  // later message reaches a freed view.
  g_signal_connect_object(manager, (std::string("script-message-received::") + kHandler).c_str(),
                          G_CALLBACK(on_announced), view, G_CONNECT_DEFAULT);
  webkit_user_content_manager_register_script_message_handler(manager, kHandler);
}

std::string page_language(WebKitWebView* view) {
  const auto* language = view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), kKey)) : nullptr;
  return language ? language : "";
}

}  // namespace dorvel::platform::gtk
