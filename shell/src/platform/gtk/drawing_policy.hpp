#pragma once
#include <webkit2/webkit2.h>

namespace dorvel::platform::gtk {

// Composited drawing needs a GPU to pay off: without a render node it runs on software GL, which
// costs the web process about 70 MiB and compiles shaders on every core for seconds after the
// page has drawn. There, WebKit draws without compositing; with a GPU, WebKit's default stands.
// Without compositing every repaint blurs each shadow under it again on the CPU (six Home cards
// cost about 100 ms a frame), so there the toolkit's shadows are drawn unblurred.
void choose_drawing(WebKitSettings* settings, WebKitUserContentManager* manager);

// Without a render node WebKit's DMA-BUF renderer has no GPU to share buffers with, yet setting it
// up cost every start here about 150 ms and the tree about 6 MiB; there, WebKit's other renderer
// draws. Runs before the first use of GTK or WebKit, which read the environment, and a choice
// already in the environment stands.
void choose_renderer();

}  // namespace dorvel::platform::gtk
