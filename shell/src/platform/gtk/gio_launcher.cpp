#include "platform/gtk/gio_launcher.hpp"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>
#include <stdexcept>

namespace dorvel::platform::gtk {

namespace {

struct GFreeDeleter {
  void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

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

// The entry's own Exec line, installed on the system, says how the URI is passed.
void open_with_desktop_entry(const std::string& id, const std::string& target) {
  GDesktopAppInfo* app = g_desktop_app_info_new(id.c_str());
  if (!app) throw std::runtime_error("no application with the desktop-entry id " + id);
  const std::string uri = as_uri(target);
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  GError* error = nullptr;
  gboolean ok = g_app_info_launch_uris(G_APP_INFO(app), &uris, nullptr, &error);
  g_object_unref(app);
  check(ok, error);
}

// A relative path would depend on the shell's working folder.
GText find_program(const std::string& name) {
  const bool bare = name.find('/') == std::string::npos;
  if (name.empty() || !(bare || name.starts_with("/"))) return nullptr;
  return GText(g_find_program_in_path(name.c_str()));
}

// Spawned without a shell; GLib reaps it, so nothing waits for it.
void open_with_program(const std::string& name, const std::string& target) {
  GText program = find_program(name);
  if (!program) throw std::runtime_error("no program named " + name);
  char* argv[] = {program.get(), const_cast<char*>(target.c_str()), nullptr};
  GError* error = nullptr;
  check(g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error), error);
}

}  // namespace

void GioLauncher::open(const std::string& target, const std::optional<std::string>& with) {
  if (!with) {
    GError* error = nullptr;
    check(g_app_info_launch_default_for_uri(as_uri(target).c_str(), nullptr, &error), error);
  } else if (with->ends_with(".desktop")) {
    open_with_desktop_entry(*with, target);
  } else {
    open_with_program(*with, target);
  }
}

}  // namespace dorvel::platform::gtk
