/*
 * Tests a listener on an abstract Unix socket that wants the secret as a peer's first frame before
 * it hands any frame to the handler. Each test runs the listener on an io_context served by two
 * threads, connects blocking Peer sockets by name, and checks answers, closes, the count of
 * delivered calls and the log. The handler answers each payload with "echo:" and the payload; the
 * log callback stores lines for wait_for_log. The destructor destroys the listener before
 * releasing the work guard, so the runtime threads can finish and be joined.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/socket_frames.hpp"
#include "platform/gtk/abstract_socket.hpp"
#include "platform/gtk/command_listener.hpp"

namespace {

using dorvel::bridge::encode_frame;
using dorvel::platform::gtk::CommandListener;
using dorvel::platform::gtk::ListenerLimits;
using namespace std::chrono_literals;

const std::string kSecret(64, 's');

// One peer of the socket, blocking, that gives up on a read after five seconds.
class Peer {
 public:
  explicit Peer(const std::string& name) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // A receive timeout of five seconds; a recv that times out fails with EAGAIN, which next
    // reports as silent.
    timeval limit{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    address_ = dorvel::platform::gtk::abstract_address(name).value();
  }
  ~Peer() { ::close(fd_); }

  void connect() {
    ASSERT_EQ(::connect(fd_, reinterpret_cast<const sockaddr*>(&address_.address), address_.length), 0)
        << std::strerror(errno);
  }
  void send(const std::string& bytes) { dorvel::platform::gtk::send_all(fd_, bytes); }

  enum class Outcome { answered, closed, silent };
  // The next frame from the listener, or how the wait for it ended.
  Outcome next(std::string* payload = nullptr) {
    char chunk[4096];
    while (true) {
      // A frame already buffered is returned before reading again, since one recv may bring
      // several frames.
      if (auto frame = dorvel::bridge::take_frame(incoming_)) {
        if (payload) *payload = *frame;
        return Outcome::answered;
      }
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        incoming_.append(chunk, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // recv returning 0, or failing other than by timeout, counts as the listener having closed
      // the connection.
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Outcome::silent : Outcome::closed;
    }
  }

 private:
  int fd_;
  dorvel::platform::gtk::AbstractAddress address_;
  std::string incoming_;
};

class CommandListenerTest : public ::testing::Test {
 protected:
  CommandListenerTest() {
    for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { runtime_.run(); });
  }
  ~CommandListenerTest() override {
    listener_.reset();
    work_.reset();
    for (auto& thread : threads_) thread.join();
  }

  // Answers every payload with "echo:" and the payload.
  void listen(ListenerLimits limits = {}, uid_t owner = ::getuid()) {
    listener_ = std::make_unique<CommandListener>(
        runtime_, name_, kSecret, owner,
        [this](std::string payload, const CommandListener::Send& send) {
          ++delivered_;
          send(encode_frame("echo:" + payload));
        },
        limits, [this](std::string_view line) {
          std::lock_guard lock(mutex_);
          log_.emplace_back(line);
          logged_.notify_all();
        });
  }

  std::unique_ptr<Peer> connected() {
    auto peer = std::make_unique<Peer>(name_);
    peer->connect();
    return peer;
  }

  // A peer that passed the secret and had one call answered.
  std::unique_ptr<Peer> heard() {
    auto peer = connected();
    peer->send(encode_frame(kSecret) + encode_frame("hello"));
    std::string answer;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(peer->next(&answer), Peer::Outcome::answered);
    EXPECT_EQ(answer, "echo:hello");
    return peer;
  }

  bool wait_for_log(const std::string& part) {
    std::unique_lock lock(mutex_);
    return logged_.wait_for(lock, 5s, [&] {
      for (const auto& line : log_)
        if (line.find(part) != std::string::npos) return true;
      return false;
    });
  }

  asio::io_context runtime_;
  // Keeps run() from returning while idle; the destructor drops it only after the listener is
  // gone.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{asio::make_work_guard(runtime_)};
  std::vector<std::thread> threads_;
  // The process id keeps the abstract name apart from other test processes running at the same
  // time.
  const std::string name_ = "dorvel-listener-test-" + std::to_string(::getpid());
  std::unique_ptr<CommandListener> listener_;
  std::atomic<int> delivered_{0};
  std::mutex mutex_;
  std::condition_variable logged_;
  std::vector<std::string> log_;
};

TEST_F(CommandListenerTest, HearsFramesOnlyAfterTheSecret) {
  listen();
  auto peer = connected();
  // The secret and two calls in one write, as a quick web process may send them.
  peer->send(encode_frame(kSecret) + encode_frame("one") + encode_frame(std::string(200000, 'x')));
  std::string answer;
  ASSERT_EQ(peer->next(&answer), Peer::Outcome::answered);
  EXPECT_EQ(answer, "echo:one");
  ASSERT_EQ(peer->next(&answer), Peer::Outcome::answered);
  // The 200000-byte frame spans many 4096-byte reads and must still come back whole.
  EXPECT_EQ(answer, "echo:" + std::string(200000, 'x'));
}

TEST_F(CommandListenerTest, ClosesWithoutAnAnswerEveryPeerWithoutTheSecret) {
  listen({.secret_deadline = 300ms});
  const std::string call = encode_frame("call");
  const std::string greeting = encode_frame(kSecret);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The secret counts only as one whole frame: 63 bytes followed by the missing "s" outside the
  // frame does not pass.
  const Case cases[] = {
      {"a wrong secret", encode_frame(std::string(64, 'x')) + call},
      {"the secret a byte short", encode_frame(kSecret.substr(1)) + "s" + call},
      // Read in full, this frame would hold half a gigabyte before anything is checked.
      {"a huge frame first", std::string("\xff\xff\xff\x1f", 4) + std::string(64, 'a') + call},
      {"the secret after a call", call + greeting},
      {"half the secret, then silence", greeting.substr(0, 30)},
      {"nothing at all", ""},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    auto peer = connected();
    peer->send(bytes);
    // Closed, not silent: every refused peer must be closed within the five-second read limit, the
    // 300 ms deadline covering those that send too little.
    EXPECT_EQ(peer->next(), Peer::Outcome::closed);
  }
  EXPECT_EQ(delivered_.load(), 0);
  // A proper peer is still answered after all these refusals.
  heard();
}

// Another user's peer is closed on arrival: not read, and not left waiting for its secret.
TEST_F(CommandListenerTest, ClosesAnotherUsersPeerAtOnce) {
  // The owner is a uid other than ours, so every peer here counts as another user's.
  listen({.secret_deadline = 60s}, ::getuid() + 1);
  auto silent = connected();
  EXPECT_EQ(silent->next(), Peer::Outcome::closed);
  auto knowing = connected();
  knowing->send(encode_frame(kSecret) + encode_frame("call"));
  EXPECT_EQ(knowing->next(), Peer::Outcome::closed);
  EXPECT_EQ(delivered_.load(), 0);
}

TEST_F(CommandListenerTest, CapsTheOpenConnectionsAndFreesTheRoomOfClosedOnes) {
  // Two idle peers and one heard peer fill the three slots; the fourth is closed even with the
  // secret, and the refusal is logged.
  listen({.max_connections = 3, .secret_deadline = 60s});
  auto idle = connected();
  auto other_idle = connected();
  auto peer = heard();
  auto extra = connected();
  extra->send(encode_frame(kSecret) + encode_frame("call"));
  EXPECT_EQ(extra->next(), Peer::Outcome::closed);
  EXPECT_TRUE(wait_for_log("3 are open already"));

  idle.reset();
  // The listener learns of the closed peer on its own time: ask until there is room, a bounded
  // number of times (each refusal is a prompt close, not a wait).
  bool answered = false;
  for (int attempt = 0; attempt < 200 && !answered; ++attempt) {
    auto next = connected();
    next->send(encode_frame(kSecret) + encode_frame("again"));
    answered = next->next() == Peer::Outcome::answered;
  }
  EXPECT_TRUE(answered);
}

TEST_F(CommandListenerTest, KeepsAcceptingAfterRunningOutOfDescriptors) {
  listen({.accept_backoff = 50ms});
  auto peer = std::make_unique<Peer>(name_);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // With the limit at 128 and every free descriptor taken by dup, the listener cannot accept; the
  // backoff lets it try again later.
  low.rlim_cur = 128;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> filler{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
  for (int fd; (fd = ::dup(filler.front())) >= 0;) filler.push_back(fd);
  // The connection completes in the kernel but waits in the backlog until accept can get a
  // descriptor.
  peer->connect();
  const bool refused = wait_for_log("cannot accept");
  // Descriptors and the limit are restored before the assert, so a failure does not leave the
  // process without descriptors.
  for (int fd : filler) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(refused);

  // The same peer, queued during the shortage, is accepted once descriptors are free and then
  // answered.
  peer->send(encode_frame(kSecret) + encode_frame("after"));
  std::string answer;
  ASSERT_EQ(peer->next(&answer), Peer::Outcome::answered);
  EXPECT_EQ(answer, "echo:after");
  heard();
}

TEST_F(CommandListenerTest, StopClosesEveryConnectionAndHandsOverNothingMore) {
  listen();
  auto peer = heard();
  // After stop the late frame is not delivered and the peer sees a close; the count stays at the
  // one call made by heard.
  listener_->stop();
  peer->send(encode_frame("late"));
  EXPECT_EQ(peer->next(), Peer::Outcome::closed);
  EXPECT_EQ(delivered_.load(), 1);
}

}  // namespace
