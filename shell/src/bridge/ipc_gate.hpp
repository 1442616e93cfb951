#pragma once
// Whether a command request may reach the router: it must carry this process's token, come from
// the application's origin when it names one, and the page must be on that origin.
#include <optional>
#include <string>
#include <string_view>

namespace dorvel::bridge {

struct IpcOrigin {
  std::optional<std::string_view> marker;  // the marker header, absent when missing
  std::optional<std::string_view> origin;  // the Origin header, absent when missing
  std::string_view page_uri;               // the web view's current URI
};

// The refusal text, or nullopt when the request passes.
std::optional<std::string> refuse_ipc(const IpcOrigin& request, std::string_view token,
                                      std::string_view app_origin);

}  // namespace dorvel::bridge
