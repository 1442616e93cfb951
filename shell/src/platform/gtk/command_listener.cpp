/*
 * Serves the command socket on an asio run time through one strand, which each accept, read, write
 * and close runs on. Core owns the listening descriptor and the set of open connections. Each
 * accepted peer must run as `owner` and fit under `max_connections`. It must then send exactly the
 * secret's frame before `secret_deadline`, or it is closed. After that its bytes are split into
 * frames, and each payload goes to `on_payload` with a Send that queues answers back onto the
 * strand. stop() first flips `stopped_` under the gate, which waits out any delivery in progress,
 * and only then posts the closing of the acceptor and every connection.
 */
#include "platform/gtk/command_listener.hpp"

#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio/bind_executor.hpp>
#include <asio/defer.hpp>
#include <asio/local/stream_protocol.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/write.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <stdexcept>
#include <vector>

#include "bridge/socket_frames.hpp"
#include "platform/gtk/abstract_socket.hpp"

namespace dorvel::platform::gtk {

namespace {

using Socket = asio::local::stream_protocol::socket;
using Strand = asio::strand<asio::io_context::executor_type>;

// Frames may straddle reads, so each read appends up to this many bytes to `incoming_` and
// complete frames are taken from there.
constexpr std::size_t kReadChunk = 65536;

// Answers a listening descriptor that the caller must close or hand on; on any failure it closes
// what it made and throws, so nothing leaks.
int listen_on(const std::string& name) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string("cannot make the command socket: ") + std::strerror(errno));
  auto address = abstract_address(name);
  if (!address || ::bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0 ||
      ::listen(fd, 64) != 0) {
    // Kept before close(), which may itself set errno.
    const int error = errno;
    ::close(fd);
    throw std::runtime_error(std::string("cannot listen on the command socket: ") + std::strerror(error));
  }
  return fd;
}

// A failing getsockopt counts as a stranger, so a peer whose credentials cannot be read is refused
// like another user's.
bool runs_as(int fd, uid_t owner) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == owner;
}

// A peer that gave up before it was accepted fails only its own accept; anything else (out of
// descriptors or memory, above all) would fail again at once.
bool retry_at_once(const std::error_code& error) {
  return error == asio::error::connection_aborted || error == asio::error::interrupted ||
         error == std::errc::protocol_error;
}

// String views need not end in a null, so the length is passed with %.*s; the flush makes each
// line appear at once.
void log_to_stderr(std::string_view line) {
  std::fprintf(stderr, "dorvel: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

}  // namespace

class Connection;

// Held by shared_ptr so that every pending handler keeps it alive through its own `self` copy,
// even after the CommandListener that made it is gone.
class CommandListener::Core : public std::enable_shared_from_this<Core> {
 public:
  Core(asio::io_context& runtime, int fd, const std::string& secret, uid_t owner, OnPayload on_payload,
       ListenerLimits limits, Log log)
      : strand_(asio::make_strand(runtime)),
        acceptor_(strand_),
        backoff_(strand_),
        greeting_(bridge::encode_frame(secret)),
        owner_(owner),
        on_payload_(std::move(on_payload)),
        limits_(limits),
        log_(log ? std::move(log) : Log(log_to_stderr)) {
    std::error_code error;
    // The acceptor takes the descriptor from here on; if it cannot, nothing else will close it, so
    // it is closed before the throw.
    acceptor_.assign(asio::local::stream_protocol(), fd, error);
    if (error) {
      ::close(fd);
      throw std::runtime_error("cannot serve the command socket: " + error.message());
    }
  }

  void start() {
    // Posted rather than called so the first accept runs on the strand; shared_from_this() is not
    // usable inside the constructor either.
    asio::post(strand_, [self = shared_from_this()] { self->accept(); });
  }

  void stop();

  // What a connection asks of its listener, on the strand but for deliver().
  Strand& strand() { return strand_; }
  const ListenerLimits& limits() const { return limits_; }
  std::size_t greeting_size() const { return greeting_.size(); }
  // The length is checked first because sodium_memcmp compares a fixed count of bytes, and it
  // takes the same time wherever the bytes differ.
  bool is_greeting(const std::string& bytes) const {
    return bytes.size() == greeting_.size() && sodium_memcmp(bytes.data(), greeting_.data(), greeting_.size()) == 0;
  }
  // Dropping the set's reference leaves the connection alive only as long as its pending handlers.
  void forget(const std::shared_ptr<Connection>& connection) { connections_.erase(connection); }
  // The shared lock lets stop() wait until a running on_payload_ returns; once `stopped_` is set,
  // no payload is handed over again.
  void deliver(std::string payload, Send send) {
    std::shared_lock lock(gate_);
    if (!stopped_) on_payload_(std::move(payload), std::move(send));
  }

 private:
  void accept();
  void accepted(const std::error_code& error, Socket socket);
  void admit(Socket socket);

  Strand strand_;
  asio::local::stream_protocol::acceptor acceptor_;
  asio::steady_timer backoff_;
  const std::string greeting_;  // the secret's frame, as the web process sends it
  const uid_t owner_;
  const OnPayload on_payload_;
  const ListenerLimits limits_;
  const Log log_;
  // The owning references; a connection that is not in here lives only through its handlers.
  std::set<std::shared_ptr<Connection>> connections_;
  std::shared_mutex gate_;  // held while a payload is delivered
  bool stopped_ = false;
};

// One peer's end; everything but send() runs on the listener's strand.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(std::shared_ptr<CommandListener::Core> core, Socket socket)
      : core_(std::move(core)), socket_(std::move(socket)), deadline_(core_->strand()) {}

  // The deadline is armed before the read, and the read asks for exactly the greeting's length, so
  // it completes only on the whole secret or on an error.
  void start() {
    deadline_.expires_after(core_->limits().secret_deadline);
    deadline_.async_wait(asio::bind_executor(core_->strand(), [self = shared_from_this()](std::error_code error) {
      // `verified_` is checked too, because a timer that had already expired before verify()
      // cancelled it still runs its handler without an error.
      if (!error && !self->verified_) self->close();
    }));
    greeting_.resize(core_->greeting_size());
    asio::async_read(socket_, asio::buffer(greeting_),
                     asio::bind_executor(core_->strand(), [self = shared_from_this()](std::error_code error, std::size_t) {
                       self->verify(error);
                     }));
  }

  // Deferred: an answer made on one of the run time's threads is written by that thread once it is
  // free, with no other thread to wake between the answer and the write.
  void send(std::string frame) {
    // `closed_` drops frames for a connection that has gone between the answer and this handler.
    asio::defer(core_->strand(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
      if (self->closed_) return;
      self->outgoing_.push_back(std::move(frame));
      // A write starts only when the queue was empty; otherwise the write in flight chains the
      // next, so there is never more than one async_write on the socket.
      if (self->outgoing_.size() == 1) self->write_next();
    });
  }

  // Idempotent; after close() the socket's pending read or write ends with an error, and its
  // handler comes back here and returns at once.
  void close() {
    if (closed_) return;
    closed_ = true;
    std::error_code ignored;
    socket_.close(ignored);
    deadline_.cancel();
    // Callers always run inside a handler that holds a `self`, so shared_from_this() is valid
    // here.
    core_->forget(shared_from_this());
  }

 private:
  void verify(const std::error_code& error) {
    // An error includes the peer closing before all the greeting's bytes came; `closed_` covers
    // the deadline having fired first.
    if (error || closed_ || !core_->is_greeting(greeting_)) {
      close();
      return;
    }
    verified_ = true;
    deadline_.cancel();
    // The large buffer is allocated only once the peer is verified, so an unverified peer costs no
    // more than the greeting's size.
    chunk_.resize(kReadChunk);
    read_frames();
  }

  void read_frames() {
    socket_.async_read_some(asio::buffer(chunk_), asio::bind_executor(core_->strand(),
                                                                      [self = shared_from_this()](std::error_code error, std::size_t size) {
                                                                        self->received(error, size);
                                                                      }));
  }

  void received(const std::error_code& error, std::size_t size) {
    if (error || closed_) {
      close();
      return;
    }
    // take_frame removes each complete frame from the front and leaves a partial one for the next
    // read; a length_error from it ends the connection.
    incoming_.append(chunk_.data(), size);
    try {
      while (auto payload = bridge::take_frame(incoming_)) core_->deliver(std::move(*payload), sender());
    } catch (const std::length_error&) {
      close();
      return;
    }
    read_frames();
  }

  // Answers to a connection that has gone are dropped.
  CommandListener::Send sender() {
    // Weak, so an answer held by the application does not keep a closed connection alive.
    return [weak = weak_from_this()](std::string frame) {
      if (auto self = weak.lock()) self->send(std::move(frame));
    };
  }

  // The front string stays in the deque until its write completes, which keeps the buffer valid
  // for the whole async_write.
  void write_next() {
    asio::async_write(socket_, asio::buffer(outgoing_.front()),
                      asio::bind_executor(core_->strand(), [self = shared_from_this()](std::error_code error, std::size_t) {
                        if (error) {
                          self->close();
                          return;
                        }
                        self->outgoing_.pop_front();
                        if (!self->outgoing_.empty() && !self->closed_) self->write_next();
                      }));
  }

  std::shared_ptr<CommandListener::Core> core_;
  Socket socket_;
  asio::steady_timer deadline_;
  std::string greeting_;
  bool verified_ = false;
  bool closed_ = false;
  std::vector<char> chunk_;
  std::string incoming_;
  std::deque<std::string> outgoing_;
};

void CommandListener::Core::accept() {
  acceptor_.async_accept(asio::bind_executor(strand_, [self = shared_from_this()](std::error_code error, Socket socket) {
    self->accepted(error, std::move(socket));
  }));
}

void CommandListener::Core::accepted(const std::error_code& error, Socket socket) {
  // stop() closes the acceptor; returning here ends the accept loop and releases this handler's
  // `self`.
  if (!acceptor_.is_open()) return;
  if (!error) {
    admit(std::move(socket));
    // The next accept follows whether or not the peer was admitted.
    accept();
  } else if (retry_at_once(error)) {
    accept();
  } else {
    log_("cannot accept on the command socket, trying again shortly: " + error.message());
    backoff_.expires_after(limits_.accept_backoff);
    backoff_.async_wait(asio::bind_executor(strand_, [self = shared_from_this()](std::error_code) {
      // A cancel from stop() also runs this handler, so it is the acceptor's state, not the error,
      // that decides whether to accept again.
      if (self->acceptor_.is_open()) self->accept();
    }));
  }
}

// Another user's peer, or one too many, is closed before a byte of it is read.
void CommandListener::Core::admit(Socket socket) {
  // Returning drops `socket`, whose destructor closes the peer's descriptor.
  if (!runs_as(socket.native_handle(), owner_)) return;
  // With the default of 16, the seventeenth connection is refused while 16 are open.
  if (connections_.size() >= limits_.max_connections) {
    log_("refused a command connection: " + std::to_string(connections_.size()) + " are open already");
    return;
  }
  auto connection = std::make_shared<Connection>(shared_from_this(), std::move(socket));
  connections_.insert(connection);
  connection->start();
}

// The unique lock waits for any delivery in progress, so after this block on_payload_ is never
// called again.
void CommandListener::Core::stop() {
  {
    std::unique_lock lock(gate_);
    if (stopped_) return;
    stopped_ = true;
  }
  asio::post(strand_, [self = shared_from_this()] {
    std::error_code ignored;
    self->acceptor_.close(ignored);
    self->backoff_.cancel();
    // Copied because each close() erases its connection from `connections_` through forget().
    const auto open = self->connections_;
    for (const auto& connection : open) connection->close();
  });
}

// listen_on runs first; if Core then throws, its constructor has already closed the descriptor.
CommandListener::CommandListener(asio::io_context& runtime, const std::string& name, std::string secret, uid_t owner,
                                 OnPayload on_payload, ListenerLimits limits, Log log)
    : core_(std::make_shared<Core>(runtime, listen_on(name), secret, owner, std::move(on_payload), limits,
                                   std::move(log))) {
  core_->start();
}

// Core can outlive this object until its pending handlers have run, but from here on it delivers
// nothing.
CommandListener::~CommandListener() { stop(); }

void CommandListener::stop() { core_->stop(); }

}  // namespace dorvel::platform::gtk
