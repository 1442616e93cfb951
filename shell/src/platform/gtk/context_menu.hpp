#pragma once
// The web view's own menu offers opening links, history and reloading, each a way out of the
// application that throws away what the page holds: only its editing items are kept, and no menu
// is shown where none is left.
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

void keep_only_editing_menu_items(WebKitWebView* view);

}  // namespace dorvel::platform::gtk
