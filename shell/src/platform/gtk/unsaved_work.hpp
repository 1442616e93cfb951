#pragma once
// The page tells the shell whether it holds unsaved work (a half-written form, an import under
// way), with the question it asks before it goes. Meanwhile the desktop's logout is inhibited,
// with the reason in the interface language; a signal at logout would end the work unasked.
#include <webkit2/webkit2.h>

#include <string>

namespace dorvel::platform::gtk {

// Hears the page of `view`, whose content manager is `manager`, say so; a page that starts
// loading, or whose web process ended, holds nothing.
void hear_unsaved_work(WebKitUserContentManager* manager, WebKitWebView* view);

// The question the page of `view` asks before it goes; empty while it holds nothing unsaved.
std::string unsaved_question(WebKitWebView* view);

}  // namespace dorvel::platform::gtk
