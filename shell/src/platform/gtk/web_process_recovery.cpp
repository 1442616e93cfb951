#include "platform/gtk/web_process_recovery.hpp"

#include <cstdio>
#include <string>

namespace dorvel::platform::gtk {

namespace {

constexpr char kUriKey[] = "dorvel-reload-uri";
// The page reads it and tells the user that what was typed and not saved is gone.
constexpr char kRestartMark[] = "#window-restarted";

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  // The shell ended it itself: that is no crash to recover from.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it exceeded its memory limit" : "it crashed";
  const auto* uri = static_cast<const char*>(g_object_get_data(G_OBJECT(view), kUriKey));
  std::fprintf(stderr, "dorvel: the web process of the window ended (%s); loading %s again\n", why, uri);
  std::fflush(stderr);
  webkit_web_view_load_uri(view, (std::string(uri) + kRestartMark).c_str());
}

}  // namespace

void reload_when_web_process_ends(WebKitWebView* view, const std::string& uri) {
  g_object_set_data_full(G_OBJECT(view), kUriKey, g_strdup(uri.c_str()), g_free);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

}  // namespace dorvel::platform::gtk
