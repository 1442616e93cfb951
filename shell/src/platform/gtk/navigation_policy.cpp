#include "platform/gtk/navigation_policy.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "context/config.hpp"
#include "platform/link_schemes.hpp"

namespace dorvel::platform::gtk {

namespace {

// The page's own files.
bool application_page(std::string_view uri) {
  const std::string origin = std::string(context::kAppOrigin) + "/";
  return uri.substr(0, origin.size()) == origin;
}

// The page's own files, and the object URLs it makes for its downloads.
bool on_application_origin(std::string_view uri) {
  constexpr std::string_view kBlob = "blob:";
  if (uri.substr(0, kBlob.size()) == kBlob) uri.remove_prefix(kBlob.size());
  return application_page(uri);
}

// A reload or a step through history would throw away what the page holds.
bool stays(WebKitNavigationAction* action) {
  const auto type = webkit_navigation_action_get_navigation_type(action);
  if (type == WEBKIT_NAVIGATION_TYPE_RELOAD || type == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD) return false;
  return on_application_origin(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
}

void open_outside(WebKitNavigationAction* action, Launcher& launcher) {
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return;
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!opens_outside(uri)) return;
  try {
    launcher.open(uri);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dorvel: could not open %s: %s\n", uri.c_str(), e.what());
  }
}

// Where a refused navigation would have gone, without its path or query, which may hold the
// practice's data.
std::string destination(const char* uri) {
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return "an unreadable address";
  std::string where = g_uri_get_scheme(parsed);
  if (const char* host = g_uri_get_host(parsed)) where += std::string("://") + host;
  if (g_uri_get_port(parsed) > 0) where += ":" + std::to_string(g_uri_get_port(parsed));
  g_uri_unref(parsed);
  return where;
}

void refuse(WebKitPolicyDecision* decision, const char* uri) {
  webkit_policy_decision_ignore(decision);
  std::fprintf(stderr, "dorvel: the window stays on the application; refused a navigation to %s\n",
               destination(uri).c_str());
}

// What the main frame is about to show. The page's downloads never come here, WebKit takes them as
// downloads at their navigation; an object URL or a data: URL here is one it dropped (a name it
// could not use) or page script going to it, and either would take the window for good.
gboolean on_response(WebKitResponsePolicyDecision* decision) {
  if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return FALSE;
  const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
  if (application_page(uri)) return FALSE;
  refuse(WEBKIT_POLICY_DECISION(decision), uri);
  return TRUE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer launcher) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return on_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  auto* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && stays(action)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!on_application_origin(uri)) open_outside(action, *static_cast<Launcher*>(launcher));
  refuse(decision, uri);
  return TRUE;
}

}  // namespace

void keep_on_application_origin(WebKitWebView* view, Launcher& launcher) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &launcher);
}

}  // namespace dorvel::platform::gtk
