/*
 * Exercises the core command groups from make_core_groups against a fake shell. The tests cover
 * their order, how the path group resolves the temporary directory under its ownership and mode
 * rules, the app group's identity answers, and the refusal of every unsupported command. Each
 * fixture gets a fresh mkdtemp folder whose "own" child is handed to the shell as its temporary
 * directory. Every group is set up once with the fake shell's services before a test calls it.
 */
#include "core/core_groups.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "plugin_call.hpp"

namespace dorvel {
namespace {

class CoreGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_.context.package.name = "Dorvel";
    shell_.context.package.version = *context::SemVer::parse("1.8.2");
    shell_.context.config.identifier = "com.maelwick.dorvel";
    // Groups must be set up before any call; the first argument is null here.
    for (auto& group : groups_) group->setup(nullptr, shell_.services);
  }
  // Looks a group up by its name(); an unknown name throws, so a mistyped test fails loudly
  // instead of calling the wrong group.
  plugins::Plugin& group(std::string_view name) {
    for (auto& g : groups_)
      if (g->name() == name) return *g;
    throw std::runtime_error("no group " + std::string(name));
  }

  // Removes the whole mkdtemp root, including whatever the path group created or a test linked
  // inside it.
  void TearDown() override { std::filesystem::remove_all(root_); }

  static std::filesystem::path fresh_root() {
    // mkdtemp rewrites the X's in place, so the pattern must be a writable array, not a string
    // literal.
    char pattern[] = "/tmp/dorvel-core-XXXXXX";
    return mkdtemp(pattern);
  }

  // Members are initialised in declaration order: root_ must exist before temp_ is derived from it
  // and before shell_ receives temp_ as its second path.
  std::filesystem::path root_ = fresh_root();
  std::filesystem::path temp_ = root_ / "own";
  testing::FakeShell shell_{platform::Paths{{}, temp_, {}, {}, {}}};
  std::vector<std::unique_ptr<plugins::Plugin>> groups_ = core::make_core_groups();
};

TEST_F(CoreGroups, AreAddedInOrderWithoutATrayGroup) {
  std::vector<std::string> names;
  for (auto& g : groups_) names.emplace_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources", "image", "menu",
                                             "__channel"}));
}

TEST_F(CoreGroups, ResolvesTheTemporaryDirectoryUnchangedAndThisAccountsOwn) {
  // The expected answer is temp_ exactly, encoded as a JSON string.
  const auto expected = nlohmann::json(temp_.string()).dump();
  const auto mode = [this] {
    struct stat info;
    // lstat reports the entry itself, so a symlink at temp_ is not followed; a missing entry
    // yields 0, which fails the 0700 check.
    return ::lstat(temp_.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  };
  // The first call finds no "own" folder yet and creates it with mode 0700.
  auto answer = testing::call(group("path"), "resolve_directory", R"({"directory":12})");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, expected);
  EXPECT_EQ(mode(), 0700u);
  // A cleaner of the system's folder took it away; a wider mode is narrowed.
  std::filesystem::remove(temp_);
  EXPECT_EQ(testing::call(group("path"), "resolve_directory", R"({"directory":12})").body, expected);
  EXPECT_EQ(mode(), 0700u);
  ::chmod(temp_.c_str(), 0755);
  EXPECT_EQ(testing::call(group("path"), "resolve_directory", R"({"directory":12})").body, expected);
  EXPECT_EQ(mode(), 0700u);
  // Another account's link in its place is not followed.
  std::filesystem::remove(temp_);
  // temp_ becomes a link to root_, a real folder; the path group refuses it with status 400 rather
  // than following it.
  std::filesystem::create_directory_symlink(root_, temp_);
  auto refused = testing::call(group("path"), "resolve_directory", R"({"directory":12})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "resolve_directory: the temporary directory " + temp_.string() + " is not this account's own");

  // Only directory 12 is served here; any other number is refused with that number in the message.
  auto other = testing::call(group("path"), "resolve_directory", R"({"directory":3})");
  EXPECT_EQ(other.status, 400);
  EXPECT_EQ(other.body, "resolve_directory: base directory 3 is not available in this shell");

  // An argument object without "directory" fails while its arguments are parsed, before any
  // resolving.
  auto missing = testing::call(group("path"), "resolve_directory", "{}");
  EXPECT_EQ(missing.status, 400);
  EXPECT_NE(missing.body.find("invalid args `directory`"), std::string::npos) << missing.body;
}

// A TMPDIR that names no folder is told as such, not as a folder of another account.
TEST_F(CoreGroups, SaysWhenTheSystemsTemporaryDirectoryDoesNotExist) {
  const auto missing = root_ / "missing";
  // The parent of the temporary directory is missing too; the refusal names that parent, and
  // nothing is created along the way.
  testing::FakeShell shell{platform::Paths{{}, missing / "com.maelwick.dorvel-1000", {}, {}, {}}};
  auto groups = core::make_core_groups();
  for (auto& g : groups) g->setup(nullptr, shell.services);
  // front() is the "path" group, as the first test pins the order.
  auto refused = testing::call(*groups.front(), "resolve_directory", R"({"directory":12})");
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, "resolve_directory: the temporary directory " + missing.string() + " does not exist");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(CoreGroups, AnswersTheApplicationsIdentity) {
  EXPECT_EQ(testing::call(group("app"), "version").body, R"("1.8.2")");
  EXPECT_EQ(testing::call(group("app"), "name").body, R"("Dorvel")");
  EXPECT_EQ(testing::call(group("app"), "identifier").body, R"("com.maelwick.dorvel")");
}

TEST_F(CoreGroups, EveryOtherCommandFailsNamingItself) {
  struct Case {
    const char* group;
    const char* command;
  } cases[] = {{"path", "join"}, {"app", "bundle_type"}, {"event", "listen"}, {"window", "title"},
               {"webview", "print"}, {"resources", "close"}, {"image", "new"}, {"menu", "append"}};
  // Each refusal has the form "command plugin:<group>|<command> is not available in this shell".
  for (const auto& c : cases) {
    auto answer = testing::call(group(c.group), c.command);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, "command plugin:" + std::string(c.group) + "|" + c.command + " is not available in this shell");
  }
}

}  // namespace
}  // namespace dorvel
