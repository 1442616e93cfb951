#pragma once
// Command calls from the web process's link (see web_process/) over one socket per web process,
// served on the shell's run time: a call reaches the router without waiting for the main loop,
// and its answer goes back from whichever thread the command finished on. The socket is abstract
// and named at random; a connection is heard only after it sends this process's secret, from a
// process of the same user (see command_listener.hpp). A call then passes the same checks as any
// other: the page's token, and the view it names on the application origin.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "bridge/ipc_gate.hpp"
#include "bridge/router.hpp"
#include "platform/gtk/command_listener.hpp"

namespace dorvel::platform::gtk {

class SocketTransport {
 public:
  explicit SocketTransport(std::string token);
  ~SocketTransport();
  SocketTransport(const SocketTransport&) = delete;
  SocketTransport& operator=(const SocketTransport&) = delete;

  // Hands the web processes of `context` the link in `directory`, the socket's name and the secret.
  void offer_to(WebKitWebContext* context, const std::string& directory);
  // Listens from now on, on the router's run time, and hands it the calls; once only. Throws
  // std::runtime_error when the socket cannot be served.
  void serve(bridge::Router& router);
  // Calls naming this view's page arrive as from the window `label`, while its page is on the
  // application origin. Main thread.
  void track(WebKitWebView* view, const std::string& label);
  // Closes every connection; nothing reaches the router afterwards.
  void stop();

 private:
  struct Page {
    std::string label;
    std::string uri;
    std::uint64_t id = 0;  // the web process's page, which a process swap may renumber
  };

  void answer_call(std::string payload, const CommandListener::Send& send);
  static void on_uri_changed(WebKitWebView* view, GParamSpec*, gpointer self);
  static void on_view_gone(gpointer self, GObject* view);

  bridge::IpcGate gate_;
  std::string name_;
  std::string secret_;
  bridge::Router* router_ = nullptr;
  std::unique_ptr<CommandListener> listener_;

  std::mutex mutex_;  // guards the pages
  std::map<WebKitWebView*, Page> pages_;
};

}  // namespace dorvel::platform::gtk
