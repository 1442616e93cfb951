#include "ipc_route.hpp"

#include <future>

#include "text/ascii.hpp"

namespace dorvel::test_host {

namespace {

// Why the call may not reach the bridge, or empty when it may.
std::string refusal(const httplib::Request& request, const std::string& origin) {
  if (request.get_header_value(std::string(bridge::kMarkerHeader)).empty())
    return "refused: the call lacks the x-dorvel-ipc header";
  if (request.has_header("Origin") && request.get_header_value("Origin") != origin)
    return "refused: the call comes from another origin";
  return {};
}

void answer(httplib::Response& response, const bridge::IpcResponse& ipc) {
  response.status = ipc.status;
  response.set_content(ipc.body, ipc.content_type.c_str());
}

}  // namespace

void add_ipc_route(httplib::Server& server, bridge::Router& router, std::string origin) {
  server.Post(R"(/__ipc/.*)", [&router, origin](const httplib::Request& request, httplib::Response& response) {
    if (auto why = refusal(request, origin); !why.empty()) {
      response.status = 403;
      response.set_content(why, "text/plain; charset=utf-8");
      return;
    }
    auto command = bridge::command_from_path(request.target);
    if (!command) {
      answer(response, bridge::IpcResponse::error("malformed command path " + request.target));
      return;
    }
    bridge::IpcRequest ipc{*command, request.body, {}};
    for (const auto& [name, value] : request.headers) ipc.headers.emplace(text::to_lower_ascii(name), value);
    auto done = std::make_shared<std::promise<bridge::IpcResponse>>();
    auto reply = done->get_future();
    router.dispatch(std::move(ipc), bridge::Caller{"main", "main", true, true},
                    [done](bridge::IpcResponse r) { done->set_value(std::move(r)); });
    answer(response, reply.get());
  });
}

}  // namespace dorvel::test_host
