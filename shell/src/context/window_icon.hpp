#pragma once
#include <cstdint>

namespace dorvel::context {

struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, rows from the top
};

// The first bundle icon, decoded at build time.
const WindowIcon& default_window_icon();

}  // namespace dorvel::context
