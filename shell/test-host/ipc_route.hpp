#pragma once
#include <httplib.h>

#include <string>

#include "bridge/router.hpp"

namespace dorvel::test_host {

// POST /__ipc/<command>: only from this host's own origin and with the marker header; the caller
// then counts as the window `main` on the application's page.
void add_ipc_route(httplib::Server& server, bridge::Router& router, std::string origin);

}  // namespace dorvel::test_host
