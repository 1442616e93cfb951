#pragma once
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// Composited drawing needs a GPU to pay off: without a render node it runs on software GL, which
// costs the web process about 70 MiB and compiles shaders on every core for seconds after the
// page has drawn. There, WebKit draws without compositing; with a GPU, WebKit's default stands.
void choose_drawing(WebKitSettings* settings);

}  // namespace dorvel::platform::gtk
