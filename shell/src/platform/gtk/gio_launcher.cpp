#include "platform/gtk/gio_launcher.hpp"

#include <gio/gio.h>

#include <memory>
#include <stdexcept>

namespace dorvel::platform::gtk {

namespace {

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};

// A plain path becomes a file URI; anything with a scheme stays as it is.
std::string as_uri(const std::string& target) {
  if (!target.starts_with("/")) return target;
  GError* error = nullptr;
  std::unique_ptr<char, GFreeDeleter> uri(g_filename_to_uri(target.c_str(), nullptr, &error));
  if (!uri) {
    std::string message = error->message;
    g_error_free(error);
    throw std::runtime_error(message);
  }
  return uri.get();
}

void check(gboolean ok, GError* error) {
  if (ok) return;
  std::string message = error ? error->message : "no application could be started";
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

}  // namespace

void GioLauncher::open(const std::string& target, const std::optional<std::string>& with) {
  const std::string uri = as_uri(target);
  GError* error = nullptr;
  if (!with) {
    check(g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error), error);
    return;
  }
  GAppInfo* app = g_app_info_create_from_commandline(with->c_str(), nullptr,
                                                     G_APP_INFO_CREATE_NONE, &error);
  check(app != nullptr, error);
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  gboolean ok = g_app_info_launch_uris(app, &uris, nullptr, &error);
  g_object_unref(app);
  check(ok, error);
}

}  // namespace dorvel::platform::gtk
