#pragma once
// A system without any font would run the window and show no text in it: no word of the screens,
// nothing to tell the user why. Such a start fails instead, with a message.
namespace dorvel::platform::gtk {

bool fonts_installed();

}  // namespace dorvel::platform::gtk
