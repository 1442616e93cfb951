#include "core/core_groups.hpp"

#include <gtest/gtest.h>

#include "plugin_call.hpp"

namespace dorvel {
namespace {

class CoreGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_.context.package.name = "Dorvel";
    shell_.context.package.version = *context::SemVer::parse("1.8.2");
    shell_.context.config.identifier = "com.maelwick.dorvel";
    for (auto& group : groups_) group->setup(nullptr, shell_.services);
  }
  plugins::Plugin& group(std::string_view name) {
    for (auto& g : groups_)
      if (g->name() == name) return *g;
    throw std::runtime_error("no group " + std::string(name));
  }

  testing::FakeShell shell_{platform::Paths{{}, "/var/tmp/dorvel-test", {}, {}, {}}};
  std::vector<std::unique_ptr<plugins::Plugin>> groups_ = core::make_core_groups();
};

TEST_F(CoreGroups, AreAddedInOrderWithoutATrayGroup) {
  std::vector<std::string> names;
  for (auto& g : groups_) names.emplace_back(g->name());
  EXPECT_EQ(names, (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources", "image", "menu",
                                             "__channel"}));
}

TEST_F(CoreGroups, ResolvesTheTemporaryDirectoryUnchanged) {
  auto answer = testing::call(group("path"), "resolve_directory", R"({"directory":12})");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, R"("/var/tmp/dorvel-test")");

  auto other = testing::call(group("path"), "resolve_directory", R"({"directory":3})");
  EXPECT_EQ(other.status, 400);
  EXPECT_EQ(other.body, "resolve_directory: base directory 3 is not available in this shell");

  auto missing = testing::call(group("path"), "resolve_directory", "{}");
  EXPECT_EQ(missing.status, 400);
  EXPECT_NE(missing.body.find("invalid args `directory`"), std::string::npos) << missing.body;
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
  for (const auto& c : cases) {
    auto answer = testing::call(group(c.group), c.command);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, "command plugin:" + std::string(c.group) + "|" + c.command + " is not available in this shell");
  }
}

}  // namespace
}  // namespace dorvel
