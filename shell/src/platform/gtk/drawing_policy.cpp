#include "platform/gtk/drawing_policy.hpp"

#include <filesystem>
#include <system_error>

namespace dorvel::platform::gtk {

namespace {

bool find_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

// Read once: the renderer and the drawing are chosen by the same answer.
bool has_render_node() {
  static const bool found = find_render_node();
  return found;
}

// The toolkit's elevation shadows, which its theme sets on every provider and portal element, as
// an outline and a hard lower edge that grows with the elevation: no blur to compute.
constexpr char kUnblurredShadows[] = R"([class*="fui-FluentProvider"] {
  --shadow2: 0 0 0 1px rgba(0,0,0,0.06), 0 1px 0 rgba(0,0,0,0.10) !important;
  --shadow4: 0 0 0 1px rgba(0,0,0,0.08), 0 1px 0 rgba(0,0,0,0.12) !important;
  --shadow8: 0 0 0 1px rgba(0,0,0,0.08), 0 2px 0 rgba(0,0,0,0.12) !important;
  --shadow16: 0 0 0 1px rgba(0,0,0,0.10), 0 3px 0 rgba(0,0,0,0.12) !important;
  --shadow28: 0 0 0 1px rgba(0,0,0,0.12), 0 4px 0 rgba(0,0,0,0.12) !important;
  --shadow64: 0 0 0 1px rgba(0,0,0,0.14), 0 6px 0 rgba(0,0,0,0.12) !important;
})";

void draw_shadows_unblurred(WebKitUserContentManager* manager) {
  WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
      kUnblurredShadows, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_AUTHOR, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(manager, sheet);
  webkit_user_style_sheet_unref(sheet);
}

}  // namespace

void choose_renderer() {
  if (!has_render_node()) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

void choose_drawing(WebKitSettings* settings, WebKitUserContentManager* manager) {
  if (has_render_node()) return;
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  draw_shadows_unblurred(manager);
}

}  // namespace dorvel::platform::gtk
