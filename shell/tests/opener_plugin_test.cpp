/*
 * Tests the opener plugin, made by make_opener_plugin with page links on or off, against a
 * FakeShell whose launcher records each target it is asked to open. open_url and open_path admit
 * only what the scopes passed with a call allow, and any "with" argument is refused. Launcher
 * errors come back as the answer body. Paths are normalised before opening, and reveal_item_in_dir
 * opens the item's parent folder. Setup adds the page-link script only when page links are on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "plugin_call.hpp"
#include "plugins/opener/page_link_script.hpp"
#include "plugins/registry.hpp"

namespace dorvel {
namespace {

class Opener : public ::testing::Test {
 protected:
  // Runs for every test, handing the fake shell's services, including its recording launcher and
  // page-script list, to the plugin.
  void SetUp() override { plugin_->setup(nullptr, shell_.services); }

  // Declared before plugin_, so it is built first; both are ready before SetUp runs.
  testing::FakeShell shell_{platform::Paths{}};
  std::unique_ptr<plugins::Plugin> plugin_ = plugins::make_opener_plugin(true);
};

TEST_F(Opener, OpensAnAdmittedUrlWithTheDefaultApplication) {
  // A file URL, a mailto link and an https URL are all admitted by the open_url scopes.
  for (const char* url : {"file:///tmp/visit-Ana-2026-12-16.html", "mailto:doctor@example.org", "https://example.org/"}) {
    auto answer = testing::call(*plugin_, "open_url", nlohmann::json{{"url", url}}.dump(), {}, testing::open_url_scopes());
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body, "null");
  }
  // One recorded launch per call, in call order.
  ASSERT_EQ(shell_.launcher.opened.size(), 3u);
  EXPECT_EQ(shell_.launcher.opened[0].target, "file:///tmp/visit-Ana-2026-12-16.html");
}

TEST_F(Opener, RefusesAUrlOutsideItsScopesAndOpensNothing) {
  // ftp and javascript URLs fall outside the scopes and are refused, with the URL quoted in the
  // message.
  struct Case {
    nlohmann::json args;
    const char* expected;
  } cases[] = {
      {{{"url", "ftp://example.org/x"}}, "Not allowed to open url ftp://example.org/x"},
      {{{"url", "javascript:alert(1)"}}, "Not allowed to open url javascript:alert(1)"},
  };
  for (const auto& c : cases) {
    auto answer = testing::call(*plugin_, "open_url", c.args.dump(), {}, testing::open_url_scopes());
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, c.expected);
  }
  // Without the scopes of its grants nothing is admitted.
  EXPECT_EQ(testing::call(*plugin_, "open_url", R"({"url":"https://example.org"})").status, 400);
  // No refused call may reach the launcher.
  EXPECT_TRUE(shell_.launcher.opened.empty());
}

// Page script could otherwise write a file and have any program run it.
TEST_F(Opener, RefusesEveryCallThatNamesAProgramToOpenWith) {
  // "with" is refused whatever its value: a program name, a path, a desktop id, null or an object.
  struct Case {
    const char* command;
    nlohmann::json args;
  } cases[] = {
      {"open_path", {{"path", "/tmp/visit-Ana-2026-12-16.html"}, {"with", "sh"}}},
      {"open_path", {{"path", "/tmp/run.sh"}, {"with", "/bin/sh"}}},
      {"open_path", {{"path", "/tmp/run.sh"}, {"with", "org.gnome.Terminal.desktop"}}},
      {"open_path", {{"path", "/tmp/run.sh"}, {"with", nullptr}}},
      {"open_url", {{"url", "file:///tmp/run.sh"}, {"with", "sh"}}},
      {"open_url", {{"url", "https://example.org/"}, {"with", "firefox"}}},
      {"open_url", {{"url", "https://example.org/"}, {"with", nullptr}}},
      {"open_url", {{"url", "https://example.org/"}, {"with", {{"program", "sh"}}}}},
  };
  for (const auto& c : cases) {
    // Each command gets scopes that admit its target, so the refusal can only come from "with".
    auto scopes = std::string(c.command) == "open_url" ? testing::open_url_scopes() : testing::open_path_scopes();
    auto answer = testing::call(*plugin_, c.command, c.args.dump(), {}, scopes);
    EXPECT_EQ(answer.status, 400) << c.args.dump();
    EXPECT_EQ(answer.body, "with is not accepted by " + std::string(c.command));
  }
  EXPECT_TRUE(shell_.launcher.opened.empty());
}

TEST_F(Opener, ReportsALaunchFailure) {
  // A launcher that always throws, to show its message passed through unchanged as the answer
  // body.
  struct FailingLauncher : platform::Launcher {
    void open(const std::string&) override {
      throw std::runtime_error("no application is registered for this file");
    }
  } failing;
  testing::FakeShell other{platform::Paths{}};
  // The services come from a second fake shell, with the failing launcher in place of its own.
  plugins::ShellServices services{other.context, other.startup_runtime, other.shell_runtime, {}, failing,
                                  other.page_scripts, other.app_control, nullptr};
  auto opener = plugins::make_opener_plugin(false);
  opener->setup(nullptr, services);
  auto failed = testing::call(*opener, "open_url", R"({"url":"https://example.org"})", {}, testing::open_url_scopes());
  EXPECT_EQ(failed.body, "no application is registered for this file");
}

TEST_F(Opener, OpensAPathInItsNormalForm) {
  // "/tmp/a/../b.html" is opened as "/tmp/b.html", and this test does not create the folders
  // either path names.
  auto answer = testing::call(*plugin_, "open_path", R"({"path":"/tmp/a/../b.html"})", {}, testing::open_path_scopes());
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(shell_.launcher.opened.at(0).target, "/tmp/b.html");
  // The open_url scopes do not admit paths for open_path.
  auto refused = testing::call(*plugin_, "open_path", R"({"path":"/tmp/x"})", {}, testing::open_url_scopes());
  EXPECT_EQ(refused.body, "Not allowed to open path /tmp/x");
}

TEST_F(Opener, RevealsTheFolderThatHoldsAnItem) {
  // The canonical temporary directory is used so that its parent is a plain path to compare with.
  auto dir = std::filesystem::canonical(std::filesystem::temp_directory_path());
  auto answer = testing::call(*plugin_, "reveal_item_in_dir", nlohmann::json{{"path", dir.string()}}.dump());
  EXPECT_EQ(answer.status, 200) << answer.body;
  // Revealing an item opens the folder that holds it, not the item itself.
  EXPECT_EQ(shell_.launcher.opened.at(0).target, dir.parent_path().string());
}

TEST_F(Opener, RejectsAMissingUrl) {
  // An empty argument object lacks "url", so the call fails with an invalid-arguments message
  // naming the command.
  auto answer = testing::call(*plugin_, "open_url", "{}", {}, testing::open_url_scopes());
  EXPECT_EQ(answer.status, 400);
  EXPECT_NE(answer.body.find("invalid args `url` for command `open_url`"), std::string::npos) << answer.body;
}

TEST_F(Opener, AddsThePageLinkScriptOnlyWhenPageLinksAreOn) {
  // The fixture's plugin, with page links on, added exactly one script, and it is the page-link
  // script.
  ASSERT_EQ(shell_.page_scripts.scripts.size(), 1u);
  EXPECT_EQ(shell_.page_scripts.scripts[0], plugins::page_link_script());

  // A second shell shows that a plugin made with page links off adds no script.
  testing::FakeShell other{platform::Paths{}};
  plugins::make_opener_plugin(false)->setup(nullptr, other.services);
  EXPECT_TRUE(other.page_scripts.scripts.empty());
}

}  // namespace
}  // namespace dorvel
