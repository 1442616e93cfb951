#pragma once
// The one check of where a command call comes from, which every transport runs before the
// router: the call must carry this process's token, come from the application's origin when it
// names one, and the calling page must be on that origin. A call that passes becomes the Caller
// that the command check sees.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/wire.hpp"

namespace dorvel::bridge {

// What a transport knows of a call's sender.
struct CallSource {
  std::optional<std::string_view> token;     // the page's token as the call carries it
  std::optional<std::string_view> origin;    // the Origin header; absent when the call has none
  std::optional<std::string_view> page_uri;  // the calling view's page; absent where no view can
                                             // be asked (the test host, which has no window)
  std::string_view label;                    // the calling window
};

class IpcGate {
 public:
  // An empty token admits nothing.
  IpcGate(std::string token, std::string app_origin)
      : token_(std::move(token)), app_origin_(std::move(app_origin)) {}

  // The caller, or the refusal text. The token lives in the top frame alone, so a caller that
  // passes is the page itself, on the application's origin.
  std::variant<Caller, std::string> admit(const CallSource& source) const;

 private:
  std::string token_;
  std::string app_origin_;
};

}  // namespace dorvel::bridge
