// The opener's URL scope admits only the schemes its patterns name, whatever the text.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "plugins/scope_glob.hpp"
#include "text/ascii.hpp"

namespace {

const dorvel::plugins::ScopePatterns kOpenUrl{
    {"file://**", "https://**", "http://**", "mailto:*", "tel:*", "http://*", "https://*"}, {}};

bool has_allowed_scheme(std::string_view url) {
  for (std::string_view prefix : {"file://", "https://", "http://", "mailto:", "tel:"})
    if (dorvel::text::starts_with_ignoring_case(url, prefix)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string url(reinterpret_cast<const char*>(data), size);
  bool admitted = dorvel::plugins::url_admitted(kOpenUrl, url);
  if (admitted != has_allowed_scheme(url)) {
    std::fprintf(stderr, "scope disagrees (admitted=%d) on: %s\n", admitted, url.c_str());
    std::abort();
  }
  // A deny pattern equal to the whole text always wins.
  std::string literal;
  for (char c : url)
    if (c != '*') literal.push_back(c);
  if (dorvel::plugins::url_admitted({{"**"}, {literal}}, literal)) std::abort();
  return 0;
}
