#pragma once
#include <httplib.h>

#include <string>

#include "bridge/router.hpp"

namespace dorvel::test_host {

// POST /__ipc/<command>, through the same gate as the window's calls: with the token that the
// test-mode page sends and, when the call names one, from this host's own origin. There is no
// view to ask for the page, so a call that passes counts as the window `main`.
void add_ipc_route(httplib::Server& server, bridge::Router& router, std::string origin);

}  // namespace dorvel::test_host
