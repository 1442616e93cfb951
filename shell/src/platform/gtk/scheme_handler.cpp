/*
 * Answers WebKit's requests for the application scheme. A request whose path starts with the
 * command prefix must be a POST that the gate admits by its marker header, Origin, the view's page
 * and the view's label. Its command, body and headers then go to the router, and the router's
 * reply is posted back to the main thread to finish the request. Every other request is served
 * from the asset table once set_targets has run. Each request is referenced on arrival, and that
 * reference is given up in finish.
 */
#include "platform/gtk/scheme_handler.hpp"

#include <libsoup/soup.h>

#include "context/config.hpp"
#include "text/ascii.hpp"

namespace dorvel::platform::gtk {

namespace {

// What finish sends: a status, a content type, the body bytes, and an Access-Control-Allow-Origin
// value that is left out when it is empty.
struct Answer {
  int status;
  std::string content_type;
  std::string body;
  std::string allow_origin;
};

// Main thread only; takes over the caller's reference to the request.
void finish(WebKitURISchemeRequest* request, const Answer& answer) {
  // g_bytes_new copies the body, so the stream does not depend on the Answer, which may be a
  // temporary.
  GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, answer.body.size());
  webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  if (!answer.allow_origin.empty())
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", answer.allow_origin.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The response and the stream are unreferenced once finished; the last unref balances the
  // reference taken in on_request.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
  g_object_unref(request);
}

// Header names are lower-cased so that lookups such as "origin" match whatever case the page sent;
// a repeated name keeps its last value.
std::map<std::string, std::string> request_headers(WebKitURISchemeRequest* request) {
  std::map<std::string, std::string> out;
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (!headers) return out;
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer data) {
        (*static_cast<std::map<std::string, std::string>*>(data))[text::to_lower_ascii(name)] = value;
      },
      &out);
  return out;
}

// Reads the whole body synchronously in 16 KiB chunks; a read error (n below zero) ends the loop
// just as the end of the stream does, so the body is whatever was read before it.
std::string request_body(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (!stream) return body;
  char buffer[16384];
  while (true) {
    gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) break;
    body.append(buffer, static_cast<std::size_t>(n));
  }
  g_object_unref(stream);
  return body;
}

// The returned view points into the map, so the map must outlive it.
std::optional<std::string_view> header(const std::map<std::string, std::string>& headers,
                                       const std::string& name) {
  auto it = headers.find(name);
  if (it == headers.end()) return std::nullopt;
  return std::string_view(it->second);
}

// Every refusal is a 400 in plain UTF-8 text, with no CORS header.
Answer refusal(std::string text) { return {400, "text/plain; charset=utf-8", std::move(text), {}}; }

}  // namespace

SchemeHandler::SchemeHandler(std::string token, MainThread& main)
    : gate_(std::move(token), std::string(context::kAppOrigin)), main_(main) {}

void SchemeHandler::register_on(WebKitWebContext* context) {
  const std::string scheme(context::kAppScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

// WebKit only lends the request to the callback; the extra reference keeps it alive until a reply
// that may come later, and finish gives it up.
void SchemeHandler::on_request(WebKitURISchemeRequest* request, gpointer self) {
  g_object_ref(request);
  static_cast<SchemeHandler*>(self)->handle(request);
}

void SchemeHandler::handle(WebKitURISchemeRequest* request) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  // A request without a path is treated as an empty path, so it goes to the assets.
  const std::string path = webkit_uri_scheme_request_get_path(request) ? webkit_uri_scheme_request_get_path(request) : "";
  if (path.starts_with(bridge::kIpcPathPrefix)) {
    handle_ipc(request, path);
    return;
  }
  // Until set_targets has run, asset requests answer 500.
  if (!assets_) {
    finish(request, {500, "text/plain", "the application is not ready", {}});
    return;
  }
  auto served = context::serve_asset(*assets_, uri, context::kAppOrigin);
  finish(request, {served.status, served.content_type, std::move(served.body), served.allow_origin});
}

void SchemeHandler::handle_ipc(WebKitURISchemeRequest* request, std::string_view path) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!router_ || !method || std::string_view(method) != "POST") {
    finish(request, refusal("command requests must be POST"));
    return;
  }
  auto headers = request_headers(request);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  // The view's current URI and its "dorvel-label" data tell the gate which window calls; a view
  // without a label counts as "main".
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  const auto* label = view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), "dorvel-label"))
                           : nullptr;
  auto admitted = gate_.admit({header(headers, std::string(bridge::kMarkerHeader)),
                               header(headers, "origin"), std::string_view(page ? page : ""),
                               label ? label : "main"});
  if (auto* refused = std::get_if<std::string>(&admitted)) {
    finish(request, refusal(std::move(*refused)));
    return;
  }
  // The command name is percent-decoded from the path, and a malformed escape is refused before
  // the body is read.
  auto command = bridge::command_from_path(path);
  if (!command) {
    finish(request, refusal("command name is not valid percent-encoding"));
    return;
  }
  bridge::IpcRequest call{std::move(*command), request_body(request), std::move(headers)};
  // The reply only posts to the main thread, where finish must run, whichever thread the router
  // calls it on; it captures the MainThread and the request, not this.
  MainThread& main = main_;
  auto reply = [request, &main](bridge::IpcResponse response) {
    main.post([request, response = std::move(response)] {
      finish(request, {response.status, response.content_type, response.body, {}});
    });
  };
  router_->dispatch(std::move(call), std::get<bridge::Caller>(admitted), std::move(reply));
}

}  // namespace dorvel::platform::gtk
