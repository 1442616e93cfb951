#include "platform/gtk/gtk_application.hpp"

#include <string>

#include "platform/single_instance.hpp"

namespace dorvel::platform::gtk {

namespace {

GtkApplication* the_application = nullptr;

GtkApplication* registered(std::string_view identifier, GApplicationFlags flags) {
  GtkApplication* app = gtk_application_new(std::string(identifier).c_str(), flags);
  GError* error = nullptr;
  if (g_application_register(G_APPLICATION(app), nullptr, &error)) return app;
  g_error_free(error);
  g_object_unref(app);
  return nullptr;
}

void hand_over(GApplication* remote) {
  g_application_activate(remote);
  // The call is only queued; it must leave before this process does.
  if (GDBusConnection* bus = g_application_get_dbus_connection(remote))
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

// The bus answers at once; one that does not must not hold up the end.
constexpr int kReleaseTimeoutMs = 1000;

}  // namespace

GtkApplication* process_application(std::string_view identifier) {
  if (!the_application) the_application = registered(identifier, G_APPLICATION_NON_UNIQUE);
  return the_application;
}

void release_application_name(GtkApplication* app) {
  GApplication* application = G_APPLICATION(app);
  GDBusConnection* bus = g_application_get_dbus_connection(application);
  const char* name = g_application_get_application_id(application);
  if (!bus || !name || g_application_get_is_remote(application)) return;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
      g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kReleaseTimeoutMs, nullptr, nullptr);
  if (reply) g_variant_unref(reply);
}

}  // namespace dorvel::platform::gtk

namespace dorvel::platform {

bool present_running_instance(std::string_view identifier) {
  // The primary's start-up initialises GTK and would end the process without a display; the
  // window system reports that failure as a failed start instead.
  if (!gtk_init_check(nullptr, nullptr)) return false;
  GtkApplication* app = gtk::registered(identifier, G_APPLICATION_DEFAULT_FLAGS);
  if (!app) return false;
  if (!g_application_get_is_remote(G_APPLICATION(app))) {
    gtk::the_application = app;
    return false;
  }
  gtk::hand_over(G_APPLICATION(app));
  g_object_unref(app);
  return true;
}

}  // namespace dorvel::platform
