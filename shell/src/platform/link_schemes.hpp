#pragma once
// The links that go to the system's default application rather than into the window: the page-link
// script sends them to the opener, and the window's navigation policy sends a link that would leave
// the application's origin the same way.
#include <array>
#include <string>
#include <string_view>

#include "text/ascii.hpp"

namespace dorvel::platform {

inline constexpr std::array<std::string_view, 4> kOpenedLinkSchemes = {"http", "https", "mailto", "tel"};

// Whether the URL's scheme is one of them, in any case.
inline bool opens_outside(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = text::to_lower_ascii(std::string(url.substr(0, colon)));
  for (auto opened : kOpenedLinkSchemes)
    if (scheme == opened) return true;
  return false;
}

}  // namespace dorvel::platform
