#pragma once
// Answers every request of the application's scheme: command calls go to the router after the
// caller checks, everything else is served from the asset table.
#include <webkit2/webkit2.h>

#include <string>

#include "bridge/ipc_gate.hpp"
#include "bridge/router.hpp"
#include "context/assets.hpp"
#include "platform/main_thread.hpp"

namespace dorvel::platform::gtk {

class SchemeHandler {
 public:
  SchemeHandler(std::string token, MainThread& main);
  // Registers the scheme on `context` as secure and CORS-enabled.
  void register_on(WebKitWebContext* context);
  void set_targets(const context::EmbeddedAssetTable& assets, bridge::Router& router) {
    assets_ = &assets;
    router_ = &router;
  }

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void handle(WebKitURISchemeRequest* request);
  void handle_ipc(WebKitURISchemeRequest* request, std::string_view path);

  bridge::IpcGate gate_;
  MainThread& main_;
  const context::EmbeddedAssetTable* assets_ = nullptr;
  bridge::Router* router_ = nullptr;
};

}  // namespace dorvel::platform::gtk
