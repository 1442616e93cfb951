#pragma once
// Lets a WebDriver client drive the window `main`: the web context accepts automation sessions,
// each is told the application's name and version and is given the main view to drive.
#include <webkit2/webkit2.h>

#include "context/config.hpp"

namespace dorvel::platform::gtk {

class Automation {
 public:
  // Allows automation on `web` for the life of the process.
  Automation(WebKitWebContext* web, context::PackageInfo package);
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // The view a session drives; null once it is gone, so that a session asking then is refused.
  void set_view(WebKitWebView* view) { view_ = view; }

 private:
  static void on_started(WebKitWebContext* web, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer self);

  context::PackageInfo package_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace dorvel::platform::gtk
