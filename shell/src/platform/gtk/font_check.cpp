#include "platform/gtk/font_check.hpp"

#include <fontconfig/fontconfig.h>

namespace dorvel::platform::gtk {

// The toolkit's text goes through the same configuration, which this loads once for both.
bool fonts_installed() {
  FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
  return fonts && fonts->nfont > 0;
}

}  // namespace dorvel::platform::gtk
