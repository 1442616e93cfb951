/*
 * Provides fakes of the launcher, page-script and app-control services that record each call.
 * FakeShell owns an AppContext, two io_contexts and these fakes, and joins them into one
 * ShellServices. The call helper builds an Invocation for one plug-in command and captures its
 * answer. Tests build a FakeShell, pass its services to a plug-in's setup, then run commands
 * through call.
 */
#pragma once
// Runs plug-in commands in tests: shell services with recording fakes, and one call answered
// synchronously.
#include <asio/io_context.hpp>
#include <map>
#include <string>
#include <vector>

#include "bridge/invocation.hpp"
#include "context/app_context.hpp"
#include "plugins/plugin.hpp"
#include "plugins/shell_services.hpp"

namespace dorvel::testing {

struct RecordingLauncher : platform::Launcher {
  struct Opened {
    std::string target;
  };
  std::vector<Opened> opened;
  void open(const std::string& target) override { opened.push_back({target}); }
};

struct RecordingPageScripts : platform::PageScripts {
  std::vector<std::string> scripts;
  void add(std::string source) override { scripts.push_back(std::move(source)); }
};

struct RecordingAppControl : platform::AppControl {
  int restarts = 0;
  std::function<void()> on_restart;
  // Counts first and then runs on_restart, so a test's hook sees the count already raised and can
  // capture state at the moment of restart.
  void restart() override {
    ++restarts;
    if (on_restart) on_restart();
  }
};

struct FakeShell {
  context::AppContext context;
  asio::io_context startup_runtime;
  asio::io_context shell_runtime;
  RecordingLauncher launcher;
  RecordingPageScripts page_scripts;
  RecordingAppControl app_control;
  plugins::ShellServices services;

  // Every member services receives is declared above it and so is constructed before it; the last
  // argument is passed as null.
  explicit FakeShell(platform::Paths paths)
      : services{context, startup_runtime, shell_runtime, std::move(paths), launcher, page_scripts, app_control, nullptr} {}
};

// handled is what the plug-in's handle returned; answered is set only once the responder has run,
// so handled without answered means the call was left pending.
struct Answer {
  int status = 0;
  std::string body;
  bool answered = false;
  bool handled = false;
};

// The scopes the capability hands each of these commands.
inline bridge::CallScopes fs_scopes() {
  return {{}, {{{{"path", "$TEMP"}}, {{"path", "$TEMP/**"}}}, {}}};
}
inline bridge::CallScopes open_url_scopes() {
  return {{{{{"url", "file://**"}}, {{"url", "https://**"}}, {{"url", "http://**"}}}, {}},
          {{{{"url", "mailto:*"}}, {{"url", "tel:*"}}, {{"url", "http://*"}}, {{"url", "https://*"}}}, {}}};
}
inline bridge::CallScopes open_path_scopes() { return {{{{{"path", "**"}}}, {}}, {}}; }

// Calls `command` of `plugin`; the plug-ins under test answer before handle returns. An
// InvalidArgs thrown by the handler becomes the answer, as the router makes it.
inline Answer call(plugins::Plugin& plugin, const std::string& command, std::string body = {},
                   std::map<std::string, std::string> headers = {}, bridge::CallScopes scopes = {}) {
  // Shared so the responder lambda keeps the Answer alive if the invocation outlives this
  // function; the returned copy holds only what was answered before handle returned or threw.
  auto answer = std::make_shared<Answer>();
  // The command is named as plugin:<name>|<command>, the same form the page-command test scans the
  // page's sources for.
  bridge::IpcRequest request{"plugin:" + std::string(plugin.name()) + "|" + command, std::move(body),
                             std::move(headers)};
  auto invocation = std::make_shared<bridge::Invocation>(
      std::move(request), std::string(plugin.name()), command, std::move(scopes),
      [answer](bridge::IpcResponse response) {
        answer->status = response.status;
        answer->body = std::move(response.body);
        answer->answered = true;
      },
      nullptr);
  // Only InvalidArgs becomes a rejection here; any other exception reaches the test.
  try {
    answer->handled = plugin.handle(invocation);
  } catch (const bridge::InvalidArgs& e) {
    answer->handled = true;
    invocation->reject(e.what());
  }
  return *answer;
}

}  // namespace dorvel::testing
