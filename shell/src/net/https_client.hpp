#pragma once
// HTTPS requests through libcurl. Certificate and host checks are always on; plain HTTP is
// refused unless a request allows it for the loopback interface.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dorvel::net {

// The request never got a complete answer: no connection, a TLS refusal, a cut-short body.
class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Request {
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::optional<std::string> post_body;
  std::string ca_file;                       // trusted instead of the system's store when set
  std::chrono::milliseconds timeout{30000};  // the whole transfer; zero: none
  // Slower than `slow_bytes_per_second` for `slow_for` ends a transfer, even one with no limit.
  long slow_bytes_per_second = 1;
  std::chrono::seconds slow_for{60};
  bool allow_loopback_http = false;          // local test services only
  // Once set, the transfer ends within about a second, however slow the server, with
  // TransportError: what the application's exit uses.
  const std::atomic<bool>* abandon = nullptr;
};

// Receives the final response of a transfer as it arrives.
class ResponseHandler {
 public:
  virtual ~ResponseHandler() = default;
  // Once, before the first chunk (or at the end for an empty body); false ends the transfer.
  virtual bool on_head(long status, std::optional<std::uint64_t> content_length) = 0;
  // false ends the transfer.
  virtual bool on_chunk(std::string_view bytes) = 0;
};

// Returns the final status. A transfer the handler ended is not an error.
long perform(const Request& request, ResponseHandler& handler);

struct Response {
  long status = 0;
  std::string body;
};

// The whole body in memory; for small answers. A body longer than `max_body` bytes ends the
// transfer as soon as it shows and throws TransportError.
Response fetch(const Request& request, std::uint64_t max_body = UINT64_MAX);

bool is_success(long status);

// "https://" (any case), or "http://" to 127.0.0.1, [::1] or localhost when allowed.
bool url_allowed(std::string_view url, bool allow_loopback_http);

}  // namespace dorvel::net
