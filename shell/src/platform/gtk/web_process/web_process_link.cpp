// Loaded by WebKit into the web process: gives the top frame of a page on the application origin
// `window.__dorvelWire`, whose calls go over one socket straight to the shell's run time instead
// of through the shell's main loop. The shell hands over the socket's address, a secret that
// proves this process to it, and the application origin.
// It also has the process's fonts answer the toolkit's font stack at its first family.
#include <glib-unix.h>
#include <sys/socket.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>

#include "bridge/page_origin.hpp"
#include "bridge/socket_frames.hpp"
#include "platform/gtk/abstract_socket.hpp"
#include "platform/gtk/web_process/font_aliases.hpp"
#include "platform/gtk/web_process/page_wire.hpp"

namespace {

using dorvel::bridge::SocketAnswer;

// What the page's side keeps: the answer function of the document that made each call.
struct Link {
  int fd = -1;
  guint source = 0;  // the watch on fd
  std::string origin;
  std::string incoming;
  std::uint64_t last_call = 0;
  std::map<std::uint64_t, JSCValue*> waiting;
};

Link shell_link;

std::string text_of(JSCValue* value) {
  if (!jsc_value_is_string(value)) return {};
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data ? data : "", size);
  g_bytes_unref(bytes);
  return text;
}

// A file write's bytes come as a typed array, every other body as JSON text.
std::string body_of(JSCValue* value) {
  if (!jsc_value_is_typed_array(value)) return text_of(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(jsc_value_typed_array_get_data(value, &size));
  return std::string(data ? data : "", size);
}

void settle(JSCValue* answer_function, const SocketAnswer& answer) {
  JSCContext* context = jsc_value_get_context(answer_function);
  GBytes* bytes = g_bytes_new(answer.text.data(), answer.text.size());
  JSCValue* text = jsc_value_new_string_from_bytes(context, bytes);
  JSCValue* result = jsc_value_function_call(answer_function, G_TYPE_DOUBLE, static_cast<double>(answer.call),
                                             G_TYPE_BOOLEAN, answer.ok, JSC_TYPE_VALUE, text, G_TYPE_NONE);
  g_object_unref(result);
  g_object_unref(text);
  g_bytes_unref(bytes);
  g_object_unref(answer_function);
}

void deliver(const SocketAnswer& answer) {
  auto found = shell_link.waiting.find(answer.call);
  if (found == shell_link.waiting.end()) return;
  JSCValue* answer_function = found->second;
  shell_link.waiting.erase(found);
  settle(answer_function, answer);
}

// The shell went away: every waiting call fails, and no new one is taken.
void close_link() {
  if (shell_link.fd < 0) return;
  if (shell_link.source) g_source_remove(shell_link.source);
  shell_link.source = 0;
  ::close(shell_link.fd);
  shell_link.fd = -1;
  auto waiting = std::move(shell_link.waiting);
  shell_link.waiting.clear();
  for (const auto& [call, answer_function] : waiting)
    settle(answer_function, {call, false, "the shell has closed the command connection"});
}

gboolean on_readable(gint fd, GIOCondition, gpointer) {
  char chunk[65536];
  while (true) {
    ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      shell_link.incoming.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    shell_link.source = 0;  // ends with this return
    close_link();
    return G_SOURCE_REMOVE;
  }
  try {
    while (auto payload = dorvel::bridge::take_frame(shell_link.incoming)) {
      auto answer = dorvel::bridge::decode_answer(*payload);
      if (!answer) throw std::length_error("a malformed answer");
      deliver(*answer);
    }
  } catch (const std::length_error&) {
    shell_link.source = 0;
    close_link();
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void throw_in(JSCContext* context, const char* message) {
  JSCException* exception = jsc_exception_new(context, message);
  jsc_context_throw_exception(context, exception);
  g_object_unref(exception);
}

struct Sender {
  std::uint64_t page;
  JSCValue* answer;
};

// window.__dorvelWire's `send`: returns the call's number, throws when the shell is gone.
double on_send(JSCValue* token, JSCValue* command, JSCValue* headers, JSCValue* body, gpointer data) {
  auto* sender = static_cast<Sender*>(data);
  JSCContext* context = jsc_value_get_context(token);
  if (shell_link.fd < 0) {
    throw_in(context, "the shell has closed the command connection");
    return 0;
  }
  const std::uint64_t call = ++shell_link.last_call;
  std::string frame;
  try {
    frame = dorvel::bridge::encode_call(
        {call, sender->page, text_of(token), text_of(command), text_of(headers), body_of(body)});
  } catch (const std::length_error&) {
    throw_in(context, "the call is too large to send to the shell");
    return 0;
  }
  shell_link.waiting.emplace(call, static_cast<JSCValue*>(g_object_ref(sender->answer)));
  if (!dorvel::platform::gtk::send_all(shell_link.fd, frame)) close_link();
  return static_cast<double>(call);
}

void forget_sender(gpointer data) {
  auto* sender = static_cast<Sender*>(data);
  g_object_unref(sender->answer);
  delete sender;
}

bool on_application_origin(WebKitFrame* frame) {
  const char* uri = webkit_frame_get_uri(frame);
  return uri && dorvel::bridge::on_origin(uri, shell_link.origin);
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (shell_link.fd < 0 || !webkit_frame_is_main_frame(frame) || !on_application_origin(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  // frontend/bridge/wire.js's makeWire: it makes the wire from `send`, and hands back with it the
  // function that settles a call from its answer.
  JSCValue* factory = jsc_context_evaluate(context, kWireFactory, -1);
  auto* sender = new Sender{webkit_web_page_get_id(page), nullptr};
  JSCValue* send = jsc_value_new_function(context, "send", G_CALLBACK(on_send), sender, forget_sender,
                                          G_TYPE_DOUBLE, 4, JSC_TYPE_VALUE, JSC_TYPE_VALUE, JSC_TYPE_VALUE,
                                          JSC_TYPE_VALUE);
  JSCValue* pair = jsc_value_function_call(factory, JSC_TYPE_VALUE, send, G_TYPE_NONE);
  JSCValue* wire = jsc_value_object_get_property_at_index(pair, 0);
  sender->answer = jsc_value_object_get_property_at_index(pair, 1);
  JSCValue* window = jsc_context_get_global_object(context);
  jsc_value_object_define_property_data(window, "__dorvelWire", static_cast<JSCValuePropertyFlags>(0), wire);
  for (JSCValue* value : {window, wire, pair, send, factory}) g_object_unref(value);
  g_object_unref(context);
}

// Connects to the shell's abstract socket and sends the secret first.
int connect_to_shell(const std::string& name, const std::string& secret) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  auto address = dorvel::platform::gtk::abstract_address(name);
  if (!address ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0 ||
      !dorvel::platform::gtk::send_all(fd, dorvel::bridge::encode_frame(secret))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension*,
                                                                               const GVariant* data) {
  const char* name = nullptr;
  const char* secret = nullptr;
  const char* origin = nullptr;
  if (!data || !g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE("(sss)"))) return;
  g_variant_get(const_cast<GVariant*>(data), "(&s&s&s)", &name, &secret, &origin);
  dorvel::platform::gtk::alias_missing_stack_families();
  shell_link.origin = origin;
  shell_link.fd = connect_to_shell(name, secret);
  if (shell_link.fd < 0) {
    g_warning("the web process could not reach the shell's command socket: %s", g_strerror(errno));
    return;
  }
  shell_link.source = g_unix_fd_add(shell_link.fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_readable, nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(on_window_object_cleared), nullptr);
}
