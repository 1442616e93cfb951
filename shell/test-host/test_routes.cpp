/*
 * Adds the test-only GET routes that let a test read what the recorders saw, fetch the page-link
 * script and follow a channel as server-sent events.
 */
#include "test_routes.hpp"

#include <charconv>

#include "plugins/opener/page_link_script.hpp"

namespace dorvel::test_host {

namespace {

void add_opened(httplib::Server& server, RecordingLauncher& launcher) {
  server.Get("/__test/opened", [&launcher](const httplib::Request&, httplib::Response& response) {
    response.set_content(launcher.opened().dump(), "application/json");
  });
}

void add_restarts(httplib::Server& server, RecordingAppControl& app_control) {
  server.Get("/__test/restarts", [&app_control](const httplib::Request&, httplib::Response& response) {
    // The count is sent as a bare JSON number.
    response.set_content(std::to_string(app_control.restarts()), "application/json");
  });
}

void add_page_link_script(httplib::Server& server) {
  server.Get("/__test/page-link.js", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(plugins::page_link_script()), "text/javascript; charset=utf-8");
  });
}

// Server-sent events of one channel; a comment now and then notices a page that went away.
void add_channel_stream(httplib::Server& server, ChannelStreams& channels) {
  server.Get(R"(/__test/channel/(\d+))", [&channels](const httplib::Request& request, httplib::Response& response) {
    std::uint32_t id = 0;
    const auto& digits = request.matches[1].str();
    // The regex allows any run of digits; one too large for uint32, such as 4294967296, fails here
    // and gets a 404.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
      response.status = 404;
      return;
    }
    response.set_header("Cache-Control", "no-store");
    // The provider is called again after each write; each call waits up to a second, then sends
    // every queued event as a "data:" line, or an ": idle" comment when none came.
    response.set_chunked_content_provider("text/event-stream", [&channels, id](std::size_t, httplib::DataSink& sink) {
      auto events = channels.take(id, std::chrono::seconds(1));
      std::string text = events.empty() ? ": idle\n\n" : "";
      for (const auto& event : events) text += "data: " + event + "\n\n";
      // A failed write, as when the page has gone, returns false and ends the stream.
      return sink.write(text.data(), text.size());
    });
  });
}

}  // namespace

void add_test_routes(httplib::Server& server, Recorded recorded) {
  add_opened(server, recorded.launcher);
  add_restarts(server, recorded.app_control);
  add_page_link_script(server);
  add_channel_stream(server, recorded.channels);
}

}  // namespace dorvel::test_host
