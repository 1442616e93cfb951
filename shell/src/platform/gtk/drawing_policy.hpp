#pragma once
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// Composited drawing needs a GPU to pay off: without a render node it runs on software GL, which
// costs the web process about 70 MiB and compiles shaders on every core for seconds after the
// page has drawn. There, WebKit draws without compositing; with a GPU, WebKit's default stands.
// Without compositing every repaint blurs each shadow under it again on the CPU (six Home cards
// cost about 100 ms a frame), so there the toolkit's shadows are drawn unblurred.
void choose_drawing(WebKitSettings* settings, WebKitUserContentManager* manager);

}  // namespace dorvel::platform::gtk
