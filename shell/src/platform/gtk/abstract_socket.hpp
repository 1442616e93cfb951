#pragma once
// What both ends of the command socket share: its address in Linux's abstract namespace (no file,
// gone with the process that holds it) and a write that sends every byte or fails.
#include <sys/socket.h>
#include <sys/un.h>

#include <optional>
#include <string>
#include <string_view>

namespace dorvel::platform::gtk {

struct AbstractAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

// nullopt for a name too long for an address.
std::optional<AbstractAddress> abstract_address(const std::string& name);

// False once the peer is gone or the socket fails.
bool send_all(int fd, std::string_view bytes);

}  // namespace dorvel::platform::gtk
