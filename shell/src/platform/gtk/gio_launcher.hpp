#pragma once
#include "platform/launcher.hpp"

namespace dorvel::platform::gtk {

// Opens with the default application GIO knows for the URL's scheme or the file's type.
class GioLauncher final : public Launcher {
 public:
  void open(const std::string& target) override;
};

}  // namespace dorvel::platform::gtk
