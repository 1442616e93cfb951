#pragma once
// The one HTTP-shaped protocol between the page and the shell, shared by every transport.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace dorvel::bridge {

inline constexpr std::string_view kIpcPathPrefix = "/__ipc/";
// Every call carries this header; a cross-origin no-cors request cannot.
inline constexpr std::string_view kMarkerHeader = "x-dorvel-ipc";

struct IpcRequest {
  std::string command;                         // percent-decoded, e.g. "plugin:sql|execute"
  std::string body;                            // JSON arguments, or the raw bytes of a file write
  std::map<std::string, std::string> headers;  // names lower-cased
};

struct IpcResponse {
  int status = 200;
  std::string content_type;
  std::string body;

  static IpcResponse ok(std::string json) {
    return {200, "application/json", std::move(json)};
  }
  static IpcResponse error(std::string text) {
    return {400, "text/plain; charset=utf-8", std::move(text)};
  }
};

// The command of a request path "/__ipc/<percent-encoded command>"; nullopt for any other path, a
// malformed escape, an empty name or one holding a NUL byte.
std::optional<std::string> command_from_path(std::string_view path);

// Called exactly once per call, from any thread.
using Reply = std::function<void(IpcResponse)>;

// Filled by the transport after it has checked where the call comes from.
struct Caller {
  std::string window_label;
  std::string webview_label;
  bool local = false;      // the page is on the application's own origin
  bool top_frame = false;  // the call comes from the page itself, not from a frame inside it
};

}  // namespace dorvel::bridge
