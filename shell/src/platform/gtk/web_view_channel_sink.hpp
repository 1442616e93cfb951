#pragma once
#include <webkit2/webkit2.h>

#include "bridge/channel.hpp"
#include "platform/main_thread.hpp"

namespace dorvel::platform::gtk {

// Delivers channel messages by evaluating window.__dorvelChannel(...) in the main window's page.
class WebViewChannelSink final : public bridge::ChannelSink {
 public:
  explicit WebViewChannelSink(MainThread& main) : main_(main) {}
  void push(std::uint32_t channel, std::uint64_t seq, const std::string& payload,
            std::optional<std::uint64_t> fetch_key) override;
  // Main thread only. Null while no page can receive messages.
  void set_view(WebKitWebView* view) { view_ = view; }

 private:
  MainThread& main_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace dorvel::platform::gtk
