#pragma once
// Header only: the web-process extension, built apart from the shell's libraries, uses it too.
#include <string_view>

namespace dorvel::bridge {

// Whether the page at `uri` is on `origin` ("scheme://host"): the origin, then its path.
constexpr bool on_origin(std::string_view uri, std::string_view origin) {
  return uri.size() > origin.size() && uri.starts_with(origin) && uri[origin.size()] == '/';
}

}  // namespace dorvel::bridge
