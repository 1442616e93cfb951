/*
 * Admission compares the token in constant time, then checks the Origin header and the page
 * address only when the transport supplies them.
 */
#include "bridge/ipc_gate.hpp"

#include <sodium.h>

#include "bridge/page_origin.hpp"

namespace dorvel::bridge {

namespace {

bool same_secret(std::string_view a, std::string_view b) {
  // Unequal lengths return early; for equal lengths, sodium_memcmp takes the same time whatever
  // the bytes hold.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::variant<Caller, std::string> IpcGate::admit(const CallSource& source) const {
  // An empty configured token refuses every call, even one that carries an empty token.
  if (token_.empty() || !source.token || !same_secret(*source.token, token_))
    return "command request refused: missing or wrong ipc token";
  if (source.origin && *source.origin != app_origin_)
    return "command request refused: origin " + std::string(*source.origin) + " is not allowed";
  if (source.page_uri && !on_origin(*source.page_uri, app_origin_))
    return "command request refused: the page is not on the application origin";
  const std::string label(source.label);
  // The window label fills the Caller's first two fields.
  return Caller{label, label, true, true};
}

}  // namespace dorvel::bridge
