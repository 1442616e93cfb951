/*
 * Takes the page's command calls over HTTP: each POST passes the IpcGate, has its command parsed
 * from the path and is dispatched to the router, and the HTTP thread blocks until the router's
 * answer arrives and is written back.
 */
#include "ipc_route.hpp"

#include <future>
#include <memory>

#include "bridge/ipc_gate.hpp"
#include "text/ascii.hpp"

namespace dorvel::test_host {

namespace {

// The page's token in a test build: frontend/bridge/invoke.ts and the opener's page-link script
// send it where the window has given the page none. This host serves test builds on loopback only.
constexpr std::string_view kTestPageToken = "page";

std::optional<std::string_view> header(const httplib::Request& request, std::string_view name) {
  auto found = request.headers.find(std::string(name));
  if (found == request.headers.end()) return std::nullopt;
  return std::string_view(found->second);
}

void answer(httplib::Response& response, const bridge::IpcResponse& ipc) {
  response.status = ipc.status;
  response.set_content(ipc.body, ipc.content_type.c_str());
}

}  // namespace

void add_ipc_route(httplib::Server& server, bridge::Router& router, std::string origin) {
  // One gate serves the route, shared by every request the handler takes.
  auto gate = std::make_shared<bridge::IpcGate>(std::string(kTestPageToken), std::move(origin));
  server.Post(R"(/__ipc/.*)", [&router, gate](const httplib::Request& request, httplib::Response& response) {
    auto admitted =
        gate->admit({header(request, bridge::kMarkerHeader), header(request, "Origin"), std::nullopt, "main"});
    // admit yields either a refusal text or the Caller that dispatch is given.
    if (auto* refused = std::get_if<std::string>(&admitted)) {
      answer(response, bridge::IpcResponse::error(std::move(*refused)));
      return;
    }
    auto command = bridge::command_from_path(request.target);
    if (!command) {
      answer(response, bridge::IpcResponse::error("malformed command path " + request.target));
      return;
    }
    bridge::IpcRequest ipc{*command, request.body, {}};
    // Header names reach the router in lower case, whatever case the client sent.
    for (const auto& [name, value] : request.headers) ipc.headers.emplace(text::to_lower_ascii(name), value);
    auto done = std::make_shared<std::promise<bridge::IpcResponse>>();
    auto reply = done->get_future();
    router.dispatch(std::move(ipc), std::get<bridge::Caller>(admitted),
                    [done](bridge::IpcResponse r) { done->set_value(std::move(r)); });
    // get() waits for the callback to fulfil the promise, holding this server thread until it
    // does.
    answer(response, reply.get());
  });
}

}  // namespace dorvel::test_host
