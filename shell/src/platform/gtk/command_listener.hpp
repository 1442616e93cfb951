#pragma once
// The shell's end of the command socket, served on an asio run time: no thread of its own and none
// per connection. A connection is closed at once unless its peer runs as `owner`, and unless there
// is room for it; then nothing but the secret's frame is read, within a deadline. Only after the
// secret is the rest of the connection read as frames and handed over.
#include <sys/types.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace dorvel::platform::gtk {

struct ListenerLimits {
  // A window's web processes: the page's, one swapped in on navigation, and a prewarmed spare,
  // with room for ones still closing. Anything beyond is not a web process of this shell.
  std::size_t max_connections = 16;
  // A web process sends the secret as its first write when it starts.
  std::chrono::milliseconds secret_deadline{2000};
  // How long accepting waits when the process or the system is out of file descriptors.
  std::chrono::milliseconds accept_backoff{100};
};

class CommandListener {
 public:
  // Sends one whole frame back to the connection a payload came from; from any thread.
  using Send = std::function<void(std::string frame)>;
  using OnPayload = std::function<void(std::string payload, Send send)>;
  using Log = std::function<void(std::string_view line)>;

  // Listens on the abstract socket `name`; throws std::runtime_error when it cannot. `on_payload`
  // runs on the run time's threads, never after stop() has returned. `log` defaults to stderr.
  CommandListener(asio::io_context& runtime, const std::string& name, std::string secret, uid_t owner,
                  OnPayload on_payload, ListenerLimits limits = {}, Log log = {});
  ~CommandListener();
  CommandListener(const CommandListener&) = delete;
  CommandListener& operator=(const CommandListener&) = delete;

  // Closes the socket and every connection.
  void stop();

  class Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace dorvel::platform::gtk
