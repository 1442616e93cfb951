/*
 * Runs run_shell and Shell against fake windows and recording plug-ins. The tests check the
 * start-up order and the exit hooks, and that each start-up failure ends the process with code 101
 * and a matching message on stderr. Markers records each step as a file, so steps taken inside an
 * EXPECT_EXIT child stay visible to the parent after the child exits. options builds RunOptions
 * whose plug-in and window-system factories leave markers. FakeWindows runs its ready callback
 * inline and returns the code last given to quit.
 */
#include "lib/run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "lib/runtime.hpp"
#include "lib/shell.hpp"
#include "plugins/registry.hpp"

namespace fs = std::filesystem;
using namespace dorvel;

namespace {

// Each step leaves a marker file, so a test can see what a child process did before it ended.
// The folder is named after the test: the death-test child runs the same set-up again.
class Markers {
 public:
  // Removes any folder left by an earlier run of the same test before creating it, so has never
  // sees stale markers.
  Markers()
      : dir_(fs::temp_directory_path() /
             ("dorvel-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Markers() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }
  void mark(const std::string& name) const { std::ofstream(dir_ / name) << name; }
  bool has(const std::string& name) const { return fs::exists(dir_ / name); }

 private:
  fs::path dir_;
};

// Runs posted work at once on the caller's thread, so anything posted during start-up is done
// before post returns.
class InlineThread final : public platform::MainThread {
 public:
  void post(std::function<void()> work) override { work(); }
};
class NoLauncher final : public platform::Launcher {
 public:
  void open(const std::string&) override {}
};
class NoScripts final : public platform::PageScripts {
 public:
  void add(std::string) override {}
};

class FakeWindows final : public dorvel::windowing::WindowSystem {
 public:
  FakeWindows(const Markers& markers, bool fail_window) : markers_(markers), fail_window_(fail_window) {}
  platform::MainThread& main_thread() override { return thread_; }
  platform::Launcher& launcher() override { return launcher_; }
  platform::PageScripts& page_scripts() override { return scripts_; }
  std::shared_ptr<bridge::ChannelSink> channel_sink() override { return nullptr; }
  std::filesystem::path download_dir() override { return "/nonexistent"; }
  void create_window(const context::WindowConfig& window, const context::AppContext&,
                     bridge::Router&) override {
    // fail_window makes window creation throw, which run_shell must report as "Failed to setup
    // app".
    if (fail_window_) throw std::runtime_error("no display");
    markers_.mark("window-" + window.label);
  }
  // Marks the loop, calls ready at once and returns what quit last set, or 0 if quit was never
  // called, so run_shell returns without a real event loop.
  int run(std::function<void()> ready) override {
    markers_.mark("loop");
    ready();
    return quit_code_;
  }
  void quit(int code) override { quit_code_ = code; }

 private:
  const Markers& markers_;
  bool fail_window_;
  int quit_code_ = 0;
  InlineThread thread_;
  NoLauncher launcher_;
  NoScripts scripts_;
};

class RecordingPlugin final : public plugins::Plugin {
 public:
  RecordingPlugin(std::string name, const Markers& markers, bool fail)
      : name_(std::move(name)), markers_(markers), fail_(fail) {}
  std::string_view name() const override { return name_; }
  void setup(const nlohmann::json&, plugins::ShellServices&) override {
    markers_.mark("setup-" + name_);
    // Marks before throwing, so a test can see that this plug-in's setup was reached even when it
    // failed.
    if (fail_) throw std::runtime_error("refused by " + name_);
  }
  // Handles no command; these plug-ins only record setup and exit.
  bool handle(const bridge::InvocationPtr&) override { return false; }
  void on_exit() override { markers_.mark("exit-" + name_); }

 private:
  std::string name_;
  const Markers& markers_;
  bool fail_;
};

dorvel_lib::RunOptions options(const Markers& markers, std::string failing_plugin = "",
                               bool fail_window = false,
                               std::vector<std::string> names = {"one", "two", "three"}) {
  dorvel_lib::RunOptions o;
  o.assets = &context::embedded_assets();
  o.build_context = dorvel_lib::run_inner;
  // Captures markers by reference, so the Markers object must outlive the RunOptions; here the
  // fixture owns it for the whole test.
  o.make_plugins = [&markers, failing_plugin, names] {
    std::vector<std::unique_ptr<plugins::Plugin>> list;
    for (const auto& name : names)
      list.push_back(std::make_unique<RecordingPlugin>(name, markers, name == failing_plugin));
    return list;
  };
  o.make_window_system = [&markers, fail_window](const context::AppContext&) {
    markers.mark("window-system");
    return std::make_unique<FakeWindows>(markers, fail_window);
  };
  return o;
}

class RunTest : public ::testing::Test {
 protected:
  // The threadsafe style re-executes the test binary for each death test instead of forking in
  // place; the child rebuilds the fixture, including the Markers folder, before it runs the
  // statement.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  Markers markers;
};

}  // namespace

TEST_F(RunTest, ANormalEndRunsEveryExitHookAndReturnsTheLoopCode) {
  // With no failing plug-in the loop returns 0, and every setup and exit hook must have left its
  // marker.
  EXPECT_EQ(dorvel_lib::run_shell(options(markers)), 0);
  for (const char* step : {"setup-one", "setup-two", "setup-three", "loop", "window-main",
                           "exit-one", "exit-two", "exit-three"})
    EXPECT_TRUE(markers.has(step)) << step;
}

TEST_F(RunTest, AFailingSetUpEndsWith101AndSkipsTheLaterPlugins) {
  EXPECT_EXIT(dorvel_lib::run_shell(options(markers, "two")), ::testing::ExitedWithCode(101),
              "failed to set up plug-in two: refused by two");
  // Setup runs in list order and stops at the first throw: one and two are marked, while three and
  // the loop never are.
  EXPECT_TRUE(markers.has("setup-one"));
  EXPECT_TRUE(markers.has("setup-two"));
  EXPECT_FALSE(markers.has("setup-three"));
  EXPECT_FALSE(markers.has("loop"));
}

TEST_F(RunTest, AFailingContextConstructorEndsWith101BeforeAnySetUp) {
  auto o = options(markers);
  // The context is built before the window system and before any plug-in setup, so neither marker
  // may appear.
  o.build_context = [](const context::EmbeddedAssetTable&) -> context::AppContext {
    throw std::runtime_error("bad window pattern");
  };
  // The pattern spans lines: the thrown message comes first and the general context failure
  // follows it.
  EXPECT_EXIT(dorvel_lib::run_shell(std::move(o)), ::testing::ExitedWithCode(101),
              "bad window pattern(.|\n)*the generated application context failed");
  EXPECT_FALSE(markers.has("window-system"));
  EXPECT_FALSE(markers.has("setup-one"));
}

TEST_F(RunTest, AWindowThatCannotBeCreatedEndsWith101) {
  EXPECT_EXIT(dorvel_lib::run_shell(options(markers, "", true)), ::testing::ExitedWithCode(101),
              "Failed to setup app: no display");
}

// The router would keep one of two handlers of a name and the other would never answer.
TEST_F(RunTest, AGroupNameTakenTwiceEndsStartUpWith101BeforeTheWindow) {
  struct Case {
    std::vector<std::string> plugins;
    std::string taken;
  };
  const Case cases[] = {
      {{"one", "path", "three"}, "path"},  // a plug-in named like a core group
      {{"one", "two", "one"}, "one"},
  };
  // Each case runs in its own child; a name clash must end start-up before the loop is marked.
  for (const auto& c : cases) {
    EXPECT_EXIT(dorvel_lib::run_shell(options(markers, "", false, c.plugins)), ::testing::ExitedWithCode(101),
                "two command groups are named " + c.taken);
    EXPECT_FALSE(markers.has("loop")) << c.taken;
  }
}

TEST_F(RunTest, APlainHttpUpdateEndpointEndsStartUpWith101) {
  auto o = options(markers);
  o.build_context = [](const context::EmbeddedAssetTable& assets) {
    auto c = dorvel_lib::run_inner(assets);
    // Swaps in a plain http endpoint; with the real plug-ins, the updater's setup must refuse it
    // with a message that mentions https.
    c.config.plugins["updater"]["endpoints"] = {"http://127.0.0.1:9/latest.json"};
    return c;
  };
  o.make_plugins = [] { return plugins::make_plugins("A-EU-7762053981"); };
  EXPECT_EXIT(dorvel_lib::run_shell(std::move(o)), ::testing::ExitedWithCode(101),
              "failed to set up plug-in updater: .*https");
}

// The executable started again is a script that sees whether the exit hooks had already run.
TEST_F(RunTest, RestartRunsEveryExitHookThenStartsTheExecutableAgain) {
  // The script touches started-after-exit only if exit-two already exists when it starts, so that
  // marker shows the exit hooks ran before the executable was started again.
  const auto script = markers.dir() / "dorvel-again";
  std::ofstream(script) << "#!/bin/sh\n[ -f '" << (markers.dir() / "exit-two").string() << "' ] && touch '"
                        << (markers.dir() / "started-after-exit").string() << "'\n";
  // owner_all replaces the permissions with read, write and execute for the owner, so the script
  // can be run.
  fs::permissions(script, fs::perms::owner_all);
  // Runs in a child because restart must end the process with code 0.
  EXPECT_EXIT(
      {
        const auto context = dorvel_lib::run_inner(context::embedded_assets());
        dorvel_lib::Runtime startup(1);
        FakeWindows windows(markers, false);
        std::vector<std::unique_ptr<plugins::Plugin>> list;
        for (const char* name : {"one", "two"}) list.push_back(std::make_unique<RecordingPlugin>(name, markers, false));
        platform::Paths paths;
        paths.executable = script;
        dorvel_lib::Shell shell(context, startup, std::move(list), windows, paths);
        shell.restart();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(markers.has("exit-one"));
  EXPECT_TRUE(markers.has("started-after-exit"));
}
