/*
 * Runs HTTP(S) transfers on libcurl easy handles. perform checks the URL and sets protocols, TLS
 * checks, timeouts, headers, body and the optional abandon flag. It then streams the answer
 * through on_write into a ResponseHandler, giving it the head once before the first chunk. fetch
 * pairs perform with Collector, which gathers the body up to a limit. A handler that returns false
 * ends the transfer without an error. A curl failure or an abandoned transfer throws
 * TransportError.
 */
#include "net/https_client.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

#include "text/ascii.hpp"

namespace dorvel::net {

namespace {

void global_init() {
  static std::once_flag once;
  // call_once makes the global init happen a single time, even with threads racing to make the
  // first handle.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One deleter for three curl handle kinds, picked by overload, so each unique_ptr frees its own
// kind.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Shared with on_write through WRITEDATA. head_sent keeps on_head to one call, and stopped marks a
// transfer the handler ended.
struct Transfer {
  CURL* curl;
  ResponseHandler& handler;
  bool head_sent = false;
  bool stopped = false;

  bool send_head() {
    if (head_sent) return true;
    head_sent = true;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    // A length of -1 means unknown and is passed on as nullopt.
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    std::optional<std::uint64_t> announced;
    if (length >= 0) announced = static_cast<std::uint64_t>(length);
    return handler.on_head(status, announced);
  }
};

std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  // Returning any count other than size*count makes curl end the transfer with a write error.
  const std::size_t bytes = size * count;
  if (!transfer.send_head() || !transfer.handler.on_chunk({data, bytes})) {
    transfer.stopped = true;
    return 0;  // curl ends the transfer with a write error
  }
  return bytes;
}

// libcurl calls this at least about once a second, also while no byte arrives.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero answer makes curl abort with CURLE_ABORTED_BY_CALLBACK.
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  // nullopt when curl cannot give the part. The string curl allocated is copied, then freed.
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

void set_common_options(CURL* curl, const Request& request) {
  const char* protocols = request.allow_loopback_http ? "https,http" : "https";
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals, which threads other than the main one need.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  // With the defaults, 60 seconds under 1 byte per second end the transfer.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, request.slow_bytes_per_second);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.slow_for.count()));
  if (!request.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.ca_file.c_str());
  if (request.abandon) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request.abandon);
    // Without NOPROGRESS set to 0, curl never calls the progress function.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
}

// Sums up a response in memory and marks, without throwing, a body that would pass max_body bytes.
class Collector final : public ResponseHandler {
 public:
  Collector(Response& response, std::uint64_t max_body) : response_(response), max_(max_body) {}
  bool on_head(long status, std::optional<std::uint64_t> length) override {
    response_.status = status;
    too_long_ = length && *length > max_;
    return !too_long_;
  }
  bool on_chunk(std::string_view bytes) override {
    // Compared with the room left instead of with a sum, so a max_body of UINT64_MAX cannot
    // overflow. The body never grows past max_, so the subtraction cannot wrap. With max 10, body
    // 8 and a chunk of 3, 3 > 2 makes it too long.
    too_long_ = bytes.size() > max_ - response_.body.size();
    if (too_long_) return false;
    response_.body.append(bytes);
    return true;
  }
  bool too_long() const { return too_long_; }

 private:
  Response& response_;
  std::uint64_t max_;
  bool too_long_ = false;
};

}  // namespace

long perform(const Request& request, ResponseHandler& handler) {
  // The URL is judged before curl is given it.
  if (!url_allowed(request.url, request.allow_loopback_http))
    throw TransportError("refused to fetch " + request.url + ": only https is allowed");
  global_init();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw TransportError("could not start an HTTPS request");
  set_common_options(curl.get(), request);

  std::unique_ptr<curl_slist, CurlDeleter> headers;
  for (const auto& header : request.headers)
    headers.reset(curl_slist_append(headers.release(), header.c_str()));
  if (headers) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
  if (request.post_body) {
    // POSTFIELDS does not copy, so post_body must live through curl_easy_perform. The explicit
    // size lets the body hold zero bytes.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.post_body->data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.post_body->size()));
  }

  Transfer transfer{curl.get(), handler};
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  // curl writes a message here on failure. An empty buffer falls back to curl_easy_strerror.
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // A handler's stop appears to curl as a write error, so it is tested first and the status is
  // returned normally.
  if (transfer.stopped) return status;
  if (code == CURLE_ABORTED_BY_CALLBACK) throw TransportError("the transfer was abandoned");
  if (code != CURLE_OK)
    throw TransportError(error[0] ? std::string(error) : std::string(curl_easy_strerror(code)));
  // An empty body never calls on_write, so the head goes out here. Otherwise this does nothing.
  // The answer of on_head is not used here.
  transfer.send_head();
  return status;
}

Response fetch(const Request& request, std::uint64_t max_body) {
  Response response;
  Collector collector(response, max_body);
  response.status = perform(request, collector);
  // Collector's stop comes back from perform as a normal return, so here it becomes a
  // TransportError.
  if (collector.too_long())
    throw TransportError("the answer of " + request.url + " is longer than " +
                         std::to_string(max_body) + " bytes");
  return response;
}

bool is_success(long status) { return status >= 200 && status < 300; }

bool url_allowed(std::string_view text, bool allow_loopback_http) {
  std::unique_ptr<CURLU, CurlDeleter> url(curl_url());
  // Parsed by curl's URL API, so the scheme and host judged are the ones curl reads. A host must
  // be present and not empty.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
    return false;
  auto scheme = url_part(url.get(), CURLUPART_SCHEME);
  auto host = url_part(url.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return false;
  if (text::to_lower_ascii(*scheme) == "https") return true;
  if (!allow_loopback_http || text::to_lower_ascii(*scheme) != "http") return false;
  const std::string name = text::to_lower_ascii(*host);
  // The host is compared lowercased, and IPv6 loopback keeps its brackets as curl gives them.
  return name == "127.0.0.1" || name == "[::1]" || name == "localhost";
}

}  // namespace dorvel::net
