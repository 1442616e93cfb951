#include "platform/gtk/socket_transport.hpp"

#include <sodium.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "bridge/ipc_gate.hpp"
#include "bridge/socket_frames.hpp"
#include "context/config.hpp"
#include "platform/gtk/abstract_socket.hpp"
#include "platform/gtk/random_hex.hpp"
#include "text/ascii.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr char kNotACall[] = "command request refused: not a command message";

int listen_on(const std::string& name) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("cannot make the command socket: ") + std::strerror(errno));
  auto address = abstract_address(name);
  if (!address || ::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0 ||
      ::listen(fd, 8) != 0) {
    const int error = errno;
    ::close(fd);
    throw std::runtime_error(std::string("cannot listen on the command socket: ") + std::strerror(error));
  }
  return fd;
}

bool same_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Lower-cased names, as the scheme's requests give them; anything but an object of texts is none.
std::map<std::string, std::string> headers_of(const std::string& json) {
  std::map<std::string, std::string> headers;
  if (json.empty()) return headers;
  auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object()) return headers;
  for (const auto& [name, value] : parsed.items()) {
    if (!value.is_string()) continue;
    headers[text::to_lower_ascii(name)] = value.get<std::string>();
  }
  return headers;
}

}  // namespace

// One web process's end. Answers may be written from any thread; reads happen on its own.
class SocketTransport::Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() { ::close(fd_); }
  int fd() const { return fd_; }

  void write(const std::string& bytes) {
    std::lock_guard lock(write_mutex_);
    if (!closed_) send_all(fd_, bytes);
  }

  // Wakes the reading thread; later answers are dropped.
  void close() {
    ::shutdown(fd_, SHUT_RDWR);
    std::lock_guard lock(write_mutex_);
    closed_ = true;
  }

  // The next whole payload; nullopt once the peer is gone or sent nonsense.
  std::optional<std::string> read_frame() {
    char chunk[65536];
    while (true) {
      try {
        if (auto payload = bridge::take_frame(incoming_)) return payload;
      } catch (const std::length_error&) {
        return std::nullopt;
      }
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      incoming_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::string incoming_;
  std::mutex write_mutex_;
  bool closed_ = false;
};

SocketTransport::SocketTransport(std::string token)
    : token_(std::move(token)), name_("dorvel-" + random_hex(16)), secret_(random_hex(32)) {
  listener_ = listen_on(name_);
  listen_thread_ = std::thread([this] { listen_loop(); });
}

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
    pages_[view] = {label, "", webkit_web_view_get_page_id(view)};
  }
  g_signal_connect(view, "notify::uri", G_CALLBACK(on_uri_changed), this);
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

void SocketTransport::stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    for (auto& connection : connections_) connection->close();
    threads = std::move(threads_);
  }
  listen_thread_.join();
  for (auto& thread : threads) thread.join();
  ::close(listener_);
}

void SocketTransport::listen_loop() {
  while (true) {
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0 && errno == EINTR) continue;
    std::lock_guard lock(mutex_);
    if (fd < 0 || stopped_) {
      if (fd >= 0) ::close(fd);
      return;
    }
    auto connection = std::make_shared<Connection>(fd);
    connections_.push_back(connection);
    threads_.emplace_back([this, connection] { serve(connection); });
  }
}

void SocketTransport::serve(std::shared_ptr<Connection> connection) {
  auto secret = connection->read_frame();
  if (same_user(connection->fd()) && secret && secret->size() == secret_.size() &&
      sodium_memcmp(secret->data(), secret_.data(), secret_.size()) == 0) {
    while (auto payload = connection->read_frame()) answer_call(connection, std::move(*payload));
  }
  connection->close();
  std::lock_guard lock(mutex_);
  std::erase(connections_, connection);
}

void SocketTransport::answer_call(const std::shared_ptr<Connection>& connection, std::string payload) {
  auto call = bridge::decode_call(payload);
  if (!call) return;
  const std::uint64_t number = call->call;
  auto reply = [connection, number](bridge::IpcResponse response) {
    const bool ok = response.status >= 200 && response.status <= 299;
    std::string frame;
    try {
      frame = bridge::encode_answer({number, ok, std::move(response.body)});
    } catch (const std::length_error&) {
      frame = bridge::encode_answer({number, false, "the answer is too large to send to the page"});
    }
    connection->write(frame);
  };
  std::optional<Page> page;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [view, candidate] : pages_)
      if (candidate.id == call->page) page = candidate;
  }
  if (!page || !router_ || call->command.empty()) {
    reply(bridge::IpcResponse::error(kNotACall));
    return;
  }
  auto refused = bridge::refuse_ipc({std::string_view(call->token), std::nullopt, page->uri}, token_,
                                    context::kAppOrigin);
  if (refused) {
    reply(bridge::IpcResponse::error(*refused));
    return;
  }
  // The link sits only in the top frame of pages on the application origin.
  bridge::Caller caller{page->label, page->label, true, true};
  router_->dispatch({std::move(call->command), std::move(call->body), headers_of(call->headers)}, caller,
                    std::move(reply));
}

}  // namespace dorvel::platform::gtk
