#include "bridge/ipc_gate.hpp"

#include <sodium.h>

#include "bridge/page_origin.hpp"

namespace dorvel::bridge {

namespace {

bool same_secret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::optional<std::string> refuse_ipc(const IpcOrigin& request, std::string_view token,
                                      std::string_view app_origin) {
  if (token.empty() || !request.marker || !same_secret(*request.marker, token))
    return "command request refused: missing or wrong ipc token";
  if (request.origin && *request.origin != app_origin)
    return "command request refused: origin " + std::string(*request.origin) + " is not allowed";
  if (!on_origin(request.page_uri, app_origin))
    return "command request refused: the page is not on the application origin";
  return std::nullopt;
}

}  // namespace dorvel::bridge
