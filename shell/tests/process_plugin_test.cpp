/*
 * Checks the process plug-in through a FakeShell: restart must send its null answer before the app
 * control restarts, and exit must not be handled at all.
 */
#include <gtest/gtest.h>

#include "plugin_call.hpp"
#include "plugins/registry.hpp"

namespace dorvel {
namespace {

TEST(ProcessPlugin, RestartAnswersNullBeforeTheApplicationRestarts) {
  testing::FakeShell shell{platform::Paths{}};
  auto plugin = plugins::make_process_plugin();
  plugin->setup(nullptr, shell.services);

  std::string answer;
  std::string answer_at_restart = "not restarted";
  // The hook copies the answer seen at restart time, so "null" there shows the reply was sent
  // before restart ran.
  shell.app_control.on_restart = [&] { answer_at_restart = answer; };
  auto call = std::make_shared<bridge::Invocation>(
      bridge::IpcRequest{"plugin:process|restart", "{}", {}}, "process", "restart", bridge::CallScopes{},
      [&](bridge::IpcResponse response) { answer = response.body; }, nullptr);

  EXPECT_TRUE(plugin->handle(call));
  EXPECT_EQ(shell.app_control.restarts, 1);
  EXPECT_EQ(answer_at_restart, "null");
}

TEST(ProcessPlugin, OffersNoExit) {
  testing::FakeShell shell{platform::Paths{}};
  auto plugin = plugins::make_process_plugin();
  plugin->setup(nullptr, shell.services);
  EXPECT_FALSE(testing::call(*plugin, "exit", R"({"code":0})").handled);
  EXPECT_EQ(shell.app_control.restarts, 0);
}

}  // namespace
}  // namespace dorvel
