/*
 * Builds Unix socket addresses in the abstract namespace and sends whole buffers over a socket,
 * retrying after partial sends and interruptions.
 */
#include "platform/gtk/abstract_socket.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace dorvel::platform::gtk {

std::optional<AbstractAddress> abstract_address(const std::string& name) {
  AbstractAddress out;
  // sun_path must hold one leading zero byte before the name. The name gets no terminating zero.
  if (name.size() + 1 > sizeof out.address.sun_path) return std::nullopt;
  out.address.sun_family = AF_UNIX;
  std::memcpy(out.address.sun_path + 1, name.data(), name.size());
  // The length covers the family, the zero byte and the name, with no terminator: the name "ab"
  // gives offset + 3.
  out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return out;
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into EPIPE instead of SIGPIPE.
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A send of zero bytes counts as failure, so the loop cannot spin.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace dorvel::platform::gtk
