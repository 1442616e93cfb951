#pragma once
// Command calls with JSON arguments as script messages with a reply: the page posts {token,
// command, body} to window.webkit.messageHandlers.dorvel, and its promise settles with the
// answer's JSON text or rejects with the failure's text. One message each way, no loader: this
// is quicker than a request to the scheme, except for raw bytes (a file write), which a message
// can carry only as text and which therefore stay a POST to the scheme.
#include <webkit2/webkit2.h>

#include <string>

#include "bridge/router.hpp"
#include "platform/main_thread.hpp"

namespace dorvel::platform::gtk {

inline constexpr char kMessageHandlerName[] = "dorvel";

class MessageTransport {
 public:
  MessageTransport(std::string token, MainThread& main) : token_(std::move(token)), main_(main) {}
  void set_router(bridge::Router& router) { router_ = &router; }
  // Registers the handler on the content manager of `view`; calls arrive as from that view.
  void attach(WebKitUserContentManager* manager, WebKitWebView* view);

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(WebKitWebView* view, JSCValue* message, WebKitScriptMessageReply* reply);

  std::string token_;
  MainThread& main_;
  bridge::Router* router_ = nullptr;
};

}  // namespace dorvel::platform::gtk
