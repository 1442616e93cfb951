#include "platform/gtk/web_view_channel_sink.hpp"

#include <string>

namespace dorvel::platform::gtk {

void WebViewChannelSink::push(std::uint32_t channel, std::uint64_t seq, const std::string& payload,
                              std::optional<std::uint64_t> fetch_key) {
  // The payload is JSON text made by the shell, so it is a valid literal as it stands.
  std::string script = "window.__dorvelChannel(" + std::to_string(channel) + "," + std::to_string(seq) +
                       "," + (fetch_key ? std::string("null") : payload) + "," +
                       (fetch_key ? std::to_string(*fetch_key) : std::string("null")) + ")";
  main_.post([this, script = std::move(script)] {
    if (!view_) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  });
}

}  // namespace dorvel::platform::gtk
