/*
 * Opens a target with the default application GIO knows for it. A target starting with "/" is
 * first turned into a file URI; anything else is handed to GIO as given. Any GIO failure becomes a
 * std::runtime_error carrying GIO's own message.
 */
#include "platform/gtk/gio_launcher.hpp"

#include <gio/gio.h>

#include <memory>
#include <stdexcept>

namespace dorvel::platform::gtk {

namespace {

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

// The message is copied out before the GError is freed. When GIO gave no error, the fallback text
// is used instead.
[[noreturn]] void fail(GError* error, const std::string& fallback) {
  std::string message = error ? error->message : fallback;
  if (error) g_error_free(error);
  throw std::runtime_error(message);
}

void check(gboolean ok, GError* error) {
  if (!ok) fail(error, "no application could be started");
}

// A plain path becomes a file URI; anything with a scheme stays as it is.
std::string as_uri(const std::string& target) {
  if (!target.starts_with("/")) return target;
  GError* error = nullptr;
  GText uri(g_filename_to_uri(target.c_str(), nullptr, &error));
  if (!uri) fail(error, "not a file path: " + target);
  return uri.get();
}

}  // namespace

void GioLauncher::open(const std::string& target) {
  GError* error = nullptr;
  check(g_app_info_launch_default_for_uri(as_uri(target).c_str(), nullptr, &error), error);
}

}  // namespace dorvel::platform::gtk
