#include "platform/gtk/drawing_policy.hpp"

#include <filesystem>
#include <system_error>

namespace dorvel::platform::gtk {

namespace {

bool has_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

}  // namespace

void choose_drawing(WebKitSettings* settings) {
  if (!has_render_node())
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace dorvel::platform::gtk
