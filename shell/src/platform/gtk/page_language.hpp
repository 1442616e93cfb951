#pragma once
// The interface language the page last announced, so that the shell's own dialogs and notices
// speak it too. The page is asked nothing: while it shows an alert or asks before closing it is
// stopped and could not answer, so it tells the shell whenever its language changes.
#include <webkit2/webkit2.h>

#include <string>

namespace dorvel::platform::gtk {

// Hears the page of `view`, whose content manager is `manager`, announce its language.
void hear_page_language(WebKitUserContentManager* manager, WebKitWebView* view);

// The language last announced by the page of `view`; empty before the first announcement.
std::string page_language(WebKitWebView* view);

}  // namespace dorvel::platform::gtk
