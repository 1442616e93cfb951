#pragma once
// Command calls from the web process's link (see web_process/) over one socket per web process,
// read and answered on threads of their own: a call reaches the router without waiting for the
// main loop, and its answer goes back from whichever thread the command finished on. The socket
// is abstract and named at random; a connection is heard only after it sends this process's
// secret, from a process of the same user. A call then passes the same checks as any other: the
// page's token, and the view it names on the application origin.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/router.hpp"

namespace dorvel::platform::gtk {

class SocketTransport {
 public:
  explicit SocketTransport(std::string token);
  ~SocketTransport();
  SocketTransport(const SocketTransport&) = delete;
  SocketTransport& operator=(const SocketTransport&) = delete;

  // Hands the web processes of `context` the link in `directory`, the socket's name and the secret.
  void offer_to(WebKitWebContext* context, const std::string& directory);
  void set_router(bridge::Router& router) { router_ = &router; }
  // Calls naming this view's page arrive as from the window `label`, while its page is on the
  // application origin. Main thread.
  void track(WebKitWebView* view, const std::string& label);
  // Closes every connection and waits for its thread; nothing reaches the router afterwards.
  void stop();

  class Connection;

 private:
  struct Page {
    std::string label;
    std::string uri;
    std::uint64_t id = 0;  // the web process's page, which a process swap may renumber
  };

  void listen_loop();
  void serve(std::shared_ptr<Connection> connection);
  void answer_call(const std::shared_ptr<Connection>& connection, std::string payload);
  static void on_uri_changed(WebKitWebView* view, GParamSpec*, gpointer self);
  static void on_view_gone(gpointer self, GObject* view);

  std::string token_;
  std::string name_;
  std::string secret_;
  int listener_ = -1;
  bridge::Router* router_ = nullptr;

  std::mutex mutex_;  // guards what follows
  bool stopped_ = false;
  std::map<WebKitWebView*, Page> pages_;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::vector<std::thread> threads_;
  std::thread listen_thread_;
};

}  // namespace dorvel::platform::gtk
