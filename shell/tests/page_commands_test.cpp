// Every command the page's code names is one the capability lets the main window run: a command
// added to the page and left out of the capability fails here, not only in a page-side test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "bridge/router.hpp"
#include "context/capability.hpp"

namespace {

namespace fs = std::filesystem;

// The page's own sources: its tests name refused commands on purpose.
bool page_source(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string extension = path.extension().string();
  return (extension == ".ts" || extension == ".tsx" || extension == ".js") && name.find(".test.") == std::string::npos;
}

std::set<std::string> commands_named_by_the_page() {
  static const std::regex command(R"(['"`](plugin:[A-Za-z0-9_-]+\|[A-Za-z0-9_-]+)['"`])");
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(DORVEL_SOURCE_DIR) / "frontend")) {
    if (!entry.is_regular_file() || !page_source(entry.path())) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (auto it = std::sregex_iterator(source.begin(), source.end(), command); it != std::sregex_iterator(); ++it)
      found.insert((*it)[1].str());
  }
  return found;
}

}  // namespace

TEST(PageCommands, TheCapabilityAdmitsEveryCommandThePageNames) {
  const auto named = commands_named_by_the_page();
  // The scan finds the page's calls where they are made: the bridge's and the screens' own.
  ASSERT_TRUE(named.count("plugin:sql|select")) << "no call found under " << DORVEL_SOURCE_DIR << "/frontend";
  ASSERT_TRUE(named.count("plugin:updater|check"));
  const auto check = dorvel::context::build_command_check();
  const dorvel::bridge::Caller main_window{"main", "main", true, true};
  for (const auto& key : named) {
    // The router answers the channel's fetch itself, before any check.
    if (key == dorvel::bridge::kChannelFetchCommand) continue;
    EXPECT_TRUE(check->check(key, main_window)) << key << " is named by the page but not admitted for the window main";
  }
}
