// Test helper for the real-window tests: the desktop's session manager, on the session bus that
// DBUS_SESSION_BUS_ADDRESS names, as far as an application's inhibiting of logout goes.
//
//   session_manager   owns org.gnome.SessionManager; prints "ready" once it does, then one line
//                     per call: "inhibit <cookie> <flags> <reason>" and "uninhibit <cookie>"
#include <gio/gio.h>

#include <cstdio>
#include <string_view>

namespace {

// Introspection for the manager object; the argument signatures must match the g_variant_get
// formats in on_manager_call, e.g. Inhibit's s, u, s, u is read as "(&su&su)".
constexpr const char* kManager = R"(<node>
  <interface name="org.gnome.SessionManager">
    <method name="RegisterClient"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/></method>
    <method name="UnregisterClient"><arg type="o" direction="in"/></method>
    <method name="Inhibit"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="u" direction="out"/></method>
    <method name="Uninhibit"><arg type="u" direction="in"/></method>
    <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
  </interface>
</node>)";
// The private client interface, exported at the path that RegisterClient returns; its signals are
// declared but never emitted here.
constexpr const char* kClient = R"(<node>
  <interface name="org.gnome.SessionManager.ClientPrivate">
    <method name="EndSessionResponse"><arg type="b" direction="in"/><arg type="s" direction="in"/></method>
    <signal name="QueryEndSession"><arg type="u"/></signal>
    <signal name="EndSession"><arg type="u"/></signal>
    <signal name="Stop"/>
  </interface>
</node>)";
constexpr const char* kClientPath = "/org/gnome/SessionManager/Client1";

// Starts at 1 and grows by one per Inhibit, never reused, so a test can match each uninhibit line
// to its inhibit line.
guint next_cookie = 1;

// Flushes after every line so a test reading the pipe sees each call as soon as it happens.
void say(const char* format, auto... values) {
  std::printf(format, values...);
  std::putchar('\n');
  std::fflush(stdout);
}

void on_manager_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  const std::string_view name(method);
  if (name == "RegisterClient") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kClientPath));
  } else if (name == "Inhibit") {
    const char* app = nullptr;
    const char* reason = nullptr;
    guint32 window = 0, flags = 0;
    // The & forms borrow the strings from parameters instead of copying them; they are used only
    // before the reply.
    g_variant_get(parameters, "(&su&su)", &app, &window, &reason, &flags);
    const guint cookie = next_cookie++;
    // For example, the first Inhibit with flags 4 and reason "x" prints "inhibit 1 4 x" and
    // returns cookie 1.
    say("inhibit %u %u %s", cookie, flags, reason);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
  } else if (name == "Uninhibit") {
    guint32 cookie = 0;
    g_variant_get(parameters, "(u)", &cookie);
    say("uninhibit %u", cookie);
    // Any cookie is accepted, known or not, and answered with an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (name == "IsInhibited") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  } else {
    // UnregisterClient and any other declared method get an empty reply.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

void on_client_call(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                    GDBusMethodInvocation* invocation, gpointer) {
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

void export_object(GDBusConnection* bus, const char* xml, const char* path, GDBusInterfaceMethodCallFunc call) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
  const GDBusInterfaceVTable table{call, nullptr, nullptr, {}};
  g_dbus_connection_register_object(bus, path, node->interfaces[0], &table, nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

// GDBus calls this before the name is acquired, so both objects are exported before "ready" is
// printed.
void on_bus(GDBusConnection* bus, const char*, gpointer) {
  export_object(bus, kManager, "/org/gnome/SessionManager", on_manager_call);
  export_object(bus, kClient, kClientPath, on_client_call);
}

void on_name(GDBusConnection*, const char*, gpointer) { say("ready"); }

// Called when the name is lost or cannot be owned; quitting the loop makes main return 1.
void on_name_lost(GDBusConnection*, const char*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

}  // namespace

int main() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.gnome.SessionManager", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name,
                 on_name_lost, loop, nullptr);
  g_main_loop_run(loop);
  return 1;
}
