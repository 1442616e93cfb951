/*
 * Serves command calls that arrive over the listener's socket. offer_to hands the web processes
 * the extension directory, the socket name, the secret and the origin. track records each view's
 * label, URI and page id, which are updated on URI changes and dropped when the view is finalized.
 * serve starts the listener on the router's run time. Each decoded call is matched to a tracked
 * page by its page id, checked by the gate against its token and that page's URI and label, and
 * then dispatched, and its answer frame goes back through the connection's send function. The
 * mutex guards the page map, which main-thread signals write and listener calls read.
 */
#include "platform/gtk/socket_transport.hpp"

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bridge/json_nesting.hpp"
#include "bridge/socket_frames.hpp"
#include "context/config.hpp"
#include "platform/gtk/random_hex.hpp"
#include "text/ascii.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr char kNotACall[] = "command request refused: not a command message";

// Lower-cased names, as the scheme's requests give them; anything but an object of texts is none.
std::map<std::string, std::string> headers_of(const std::string& json) {
  std::map<std::string, std::string> headers;
  if (json.empty()) return headers;
  auto parsed = bridge::parse_page_json(json);
  if (!parsed.is_object()) return headers;
  for (const auto& [name, value] : parsed.items()) {
    if (!value.is_string()) continue;
    headers[text::to_lower_ascii(name)] = value.get<std::string>();
  }
  return headers;
}

}  // namespace

// Both are fresh for each transport: 16 random bytes give a 32-character name suffix, and 32 bytes
// give a 64-character secret.
SocketTransport::SocketTransport(std::string token)
    : gate_(std::move(token), std::string(context::kAppOrigin)),
      name_("dorvel-" + random_hex(16)),
      secret_(random_hex(32)) {}

SocketTransport::~SocketTransport() { stop(); }

void SocketTransport::offer_to(WebKitWebContext* context, const std::string& directory) {
  webkit_web_context_set_web_extensions_directory(context, directory.c_str());
  const std::string origin(context::kAppOrigin);
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(sss)", name_.c_str(), secret_.c_str(), origin.c_str()));
}

void SocketTransport::track(WebKitWebView* view, const std::string& label) {
  {
    std::lock_guard lock(mutex_);
    // The URI stays empty until the first URI notification.
    pages_[view] = {label, "", webkit_web_view_get_page_id(view)};
  }
  g_signal_connect(view, "notify::uri", G_CALLBACK(on_uri_changed), this);
  // The weak reference erases the view's entry when the view is finalized, so a dead pointer is
  // not kept.
  g_object_weak_ref(G_OBJECT(view), on_view_gone, this);
}

void SocketTransport::on_uri_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto* self = static_cast<SocketTransport*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  std::lock_guard lock(self->mutex_);
  auto page = self->pages_.find(view);
  if (page == self->pages_.end()) return;
  page->second.uri = uri ? uri : "";
  page->second.id = webkit_web_view_get_page_id(view);
}

void SocketTransport::on_view_gone(gpointer data, GObject* view) {
  auto* self = static_cast<SocketTransport*>(data);
  std::lock_guard lock(self->mutex_);
  self->pages_.erase(reinterpret_cast<WebKitWebView*>(view));
}

void SocketTransport::serve(bridge::Router& router) {
  // A second call does nothing and keeps the first router and listener.
  if (listener_) return;
  router_ = &router;
  listener_ = std::make_unique<CommandListener>(
      router.runtime(), name_, secret_, ::getuid(),
      [this](std::string payload, const CommandListener::Send& send) { answer_call(std::move(payload), send); });
}

// The listener goes now: it must not outlive the run time it was made on.
void SocketTransport::stop() { listener_.reset(); }

void SocketTransport::answer_call(std::string payload, const CommandListener::Send& send) {
  auto call = bridge::decode_call(payload);
  // An undecodable payload gets no answer at all, since it has no call number to answer.
  if (!call) return;
  const std::uint64_t number = call->call;
  auto reply = [send, number](bridge::IpcResponse response) {
    // Any 2xx status counts as success; the body goes back either way, as the answer or as the
    // failure's text.
    const bool ok = response.status >= 200 && response.status <= 299;
    std::string frame;
    try {
      frame = bridge::encode_answer({number, ok, std::move(response.body)});
    } catch (const std::length_error&) {
      frame = bridge::encode_answer({number, false, "the answer is too large to send to the page"});
    }
    send(std::move(frame));
  };
  std::optional<Page> page;
  {
    std::lock_guard lock(mutex_);
    // The matching page is copied under the lock, so the gate works on a snapshot; if several
    // views share an id, the last in map order wins.
    for (const auto& [view, candidate] : pages_)
      if (candidate.id == call->page) page = candidate;
  }
  if (!page || call->command.empty()) {
    reply(bridge::IpcResponse::error(kNotACall));
    return;
  }
  // This path has no Origin header, so the gate has only the token, the URI and the label.
  auto admitted = gate_.admit({std::string_view(call->token), std::nullopt, page->uri, page->label});
  if (auto* refused = std::get_if<std::string>(&admitted)) {
    reply(bridge::IpcResponse::error(std::move(*refused)));
    return;
  }
  router_->dispatch({std::move(call->command), std::move(call->body), headers_of(call->headers)},
                    std::get<bridge::Caller>(admitted), std::move(reply));
}

}  // namespace dorvel::platform::gtk
