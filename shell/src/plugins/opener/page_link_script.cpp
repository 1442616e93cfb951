#include "plugins/opener/page_link_script.hpp"

#include <string>

#include "platform/link_schemes.hpp"

namespace dorvel::plugins {

namespace {

// Listens on window in the bubbling phase, so a page handler that already took the click
// (defaultPrevented) wins. The call goes over the same wire as every command; the page's token
// may be installed after this script, so it is read at click time. A page without one is in the
// test host, whose token is "page".
constexpr std::string_view kScript = R"JS((function () {
  if (window.__dorvelPageLinks) return;
  window.__dorvelPageLinks = true;
  var protocols = [@PROTOCOLS@];
  function openUrl(url) {
    var ipc = window.__dorvelIpc;
    fetch(location.origin + "/__ipc/" + encodeURIComponent("plugin:opener|open_url"), {
      method: "POST",
      headers: { "Content-Type": "application/json", "x-dorvel-ipc": (ipc && ipc.token) || "page" },
      body: JSON.stringify({ url: url })
    });
  }
  window.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var link = null;
    var path = event.composedPath();
    for (var i = 0; i < path.length; i++) {
      if (path[i] instanceof HTMLAnchorElement) { link = path[i]; break; }
    }
    if (!link || !link.href) return;
    if (link.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    var url;
    try { url = new URL(link.href); } catch (e) { return; }
    if (protocols.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    openUrl(url.href);
  });
})();
)JS";

}  // namespace

std::string_view page_link_script() {
  static const std::string script = [] {
    std::string protocols;
    for (auto scheme : platform::kOpenedLinkSchemes)
      protocols += (protocols.empty() ? "\"" : ", \"") + std::string(scheme) + ":\"";
    std::string text(kScript);
    const std::string_view slot = "@PROTOCOLS@";
    return text.replace(text.find(slot), slot.size(), protocols);
  }();
  return script;
}

}  // namespace dorvel::plugins
