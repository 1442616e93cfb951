/*
 * Turns on WebDriver automation for a web context. Each new session is told the package's name and
 * version and, when it asks for a view, gets the one set by set_view. This object is the user data
 * of both signals, so it must outlive the context.
 */
#include "platform/gtk/automation.hpp"

#include <utility>

namespace dorvel::platform::gtk {

Automation::Automation(WebKitWebContext* web, context::PackageInfo package)
    : package_(std::move(package)) {
  webkit_web_context_set_automation_allowed(web, TRUE);
  g_signal_connect(web, "automation-started", G_CALLBACK(on_started), this);
}

// The client matches its browserName and browserVersion against what the session is told here.
void Automation::on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* self = static_cast<Automation*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, self->package_.name.c_str());
  const auto& v = self->package_.version;
  // The version parts come straight from the package's major, minor and patch.
  webkit_application_info_set_version(info, v.major, v.minor, v.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
}

WebKitWebView* Automation::on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // view_ is read when the session asks, so a view set or cleared after the session started is
  // what it gets.
  return static_cast<Automation*>(data)->view_;
}

}  // namespace dorvel::platform::gtk
