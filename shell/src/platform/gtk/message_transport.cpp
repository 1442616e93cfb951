#include "platform/gtk/message_transport.hpp"

#include <memory>
#include <optional>

#include "context/config.hpp"
#include "lib/ipc_gate.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr char kRelayWorld[] = "dorvel-bridge";

using Value = std::unique_ptr<JSCValue, decltype(&g_object_unref)>;

Value property(JSCValue* object, const char* name) {
  return {jsc_value_object_get_property(object, name), g_object_unref};
}

std::string text_of(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data ? data : "", size);
  g_bytes_unref(bytes);
  return text;
}

std::optional<std::string_view> optional_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

std::optional<std::string> string_property(JSCValue* object, const char* name) {
  Value value = property(object, name);
  if (!jsc_value_is_string(value.get())) return std::nullopt;
  return text_of(value.get());
}

// Holds what a late answer needs; the page's promise settles when it is answered.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(static_cast<JSCContext*>(g_object_ref(context))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Main thread only. A success settles with the answer's JSON text; a failure rejects with
  // its text.
  void answer(const bridge::IpcResponse& response) {
    if (response.status < 200 || response.status > 299) {
      webkit_script_message_reply_return_error_message(reply_, response.body.c_str());
      return;
    }
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context_, bytes);
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
    g_bytes_unref(bytes);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// The handler lives in a world of its own, which only this script enters, and only in the top
// frame of a page on the application origin: no sub-frame and no other page can reach it. The
// page asks by a "dorvel-call" event whose detail is "<id>\n<command>\n<JSON body>" (JSON text
// holds no raw line break) and hears "dorvel-answer" with "<id>\n<1 or 0><answer or failure>".
void add_relay(WebKitUserContentManager* manager, const std::string& token) {
  const std::string source = R"((() => {
  const handler = window.webkit.messageHandlers.)" + std::string(kMessageHandlerName) + R"(;
  const token = ')" + token + R"(';
  window.addEventListener('dorvel-call', (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    const first = detail.indexOf('\n'), last = detail.lastIndexOf('\n');
    if (first < 0 || last === first) return;
    const id = detail.slice(0, first);
    const answer = (ok, text) =>
      window.dispatchEvent(new CustomEvent('dorvel-answer', { detail: id + '\n' + (ok ? '1' : '0') + text }));
    handler.postMessage({ token, command: detail.slice(first + 1, last), body: detail.slice(last + 1) })
      .then((text) => answer(true, text), (error) => answer(false, String(error && error.message)));
  });
})();)";
  const std::string pattern = std::string(context::kAppOrigin) + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new_for_world(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      kRelayWorld, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

void MessageTransport::attach(WebKitUserContentManager* manager, WebKitWebView* view) {
  g_object_set_data(G_OBJECT(manager), "dorvel-view", view);
  const std::string signal = std::string("script-message-with-reply-received::") + kMessageHandlerName;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kMessageHandlerName,
                                                                          kRelayWorld);
  add_relay(manager, token_);
}

gboolean MessageTransport::on_message(WebKitUserContentManager* manager, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer self) {
  auto* view = static_cast<WebKitWebView*>(g_object_get_data(G_OBJECT(manager), "dorvel-view"));
  static_cast<MessageTransport*>(self)->handle(view, message, reply);
  return TRUE;
}

void MessageTransport::handle(WebKitWebView* view, JSCValue* message, WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  if (!router_ || !view || !jsc_value_is_object(message)) {
    pending->answer(bridge::IpcResponse::error("command request refused: not a command message"));
    return;
  }
  const char* page = webkit_web_view_get_uri(view);
  auto refused = dorvel_lib::refuse_ipc(
      {optional_text(string_property(message, "token")), std::nullopt, page ? page : ""}, token_,
      context::kAppOrigin);
  if (refused) {
    pending->answer(bridge::IpcResponse::error(*refused));
    return;
  }
  auto command = string_property(message, "command");
  auto body = string_property(message, "body");
  if (!command || command->empty() || !body) {
    pending->answer(bridge::IpcResponse::error("command request refused: not a command message"));
    return;
  }
  const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(view), "dorvel-label"));
  // Only the top frame of a page on the application origin holds the token.
  bridge::Caller caller{label ? label : "main", label ? label : "main", true, true};
  MainThread& main = main_;
  // The reply and its context may be let go on the main thread only: the answer takes them there.
  router_->dispatch({std::move(*command), std::move(*body), {}}, caller,
                    [pending = std::move(pending), &main](bridge::IpcResponse response) mutable {
                      main.post([pending = std::move(pending), response = std::move(response)] {
                        pending->answer(response);
                      });
                    });
}

}  // namespace dorvel::platform::gtk
