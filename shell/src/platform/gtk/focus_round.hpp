#pragma once
// Tab and Shift+Tab go round the whole window: out of the page after its last control to the
// widgets laid over it (the download notice), and from those back into the page at its first
// control, or at its last going backwards.
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

void pass_focus_round(GtkWindow* window, WebKitWebView* view);

}  // namespace dorvel::platform::gtk
