/*
 * Checks how resolve_paths builds the configuration, temporary and download folders from HOME,
 * XDG_CONFIG_HOME and TMPDIR. It also checks that the temporary folder it returns is a directory
 * owned by the effective user with mode 0700, whatever was at that name before. Env sets variables
 * for one case and restores them when it leaves scope, so later cases and tests see the
 * environment as it was.
 */
#include "lib/paths.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Sets the variables for one test and puts the old values back.
class Env {
 public:
  // Records the prior value, or its absence as nullopt, before changing anything; a null value
  // unsets the variable instead of setting it empty.
  void set(const char* name, const char* value) {
    if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
    else saved_.emplace_back(name, std::nullopt);
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Env() {
    // Restores in reverse order, so a variable set twice in one Env ends at its value from before
    // the first set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

// The folder name expected under the system temporary directory, ending in the effective user id
// so each account gets a name of its own.
const std::string kOwnTemp = "com.maelwick.dorvel-" + std::to_string(::geteuid());

TEST(Paths, FollowTheBaseDirectoryVariables) {
  struct Case {
    const char* xdg_config;
    const char* tmpdir;
    const char* config_dir;
    std::string temp_dir;
  };
  const Case cases[] = {
      {"/cfg", "/no-such-scratch", "/cfg/com.maelwick.dorvel", "/no-such-scratch/" + kOwnTemp},
      {nullptr, nullptr, "/home/u/.config/com.maelwick.dorvel", "/tmp/" + kOwnTemp},
      {"", "", "/home/u/.config/com.maelwick.dorvel", "/tmp/" + kOwnTemp},
      {"relative/cfg", "rel", "/home/u/.config/com.maelwick.dorvel", "/tmp/" + kOwnTemp},
  };
  for (const auto& c : cases) {
    Env env;
    env.set("HOME", "/home/u");
    env.set("XDG_CONFIG_HOME", c.xdg_config);
    env.set("TMPDIR", c.tmpdir);
    auto paths = dorvel_lib::resolve_paths("com.maelwick.dorvel", "/dl");
    EXPECT_EQ(paths.config_dir, c.config_dir);
    EXPECT_EQ(paths.temp_dir, c.temp_dir);
    EXPECT_EQ(paths.download_dir, "/dl");
  }
  // Here no variable is overridden, and the executable path must name the running test binary.
  auto paths = dorvel_lib::resolve_paths("com.maelwick.dorvel", "/dl");
  EXPECT_EQ(paths.executable.filename(), "dorvel_tests");
}

// The print pages' folder: patients' names are listed to this account alone.
TEST(Paths, TheTemporaryFolderIsThisAccountsOwnInsideTheSystems) {
  namespace fs = std::filesystem;
  // mkdtemp fills in the XXXXXX with a unique suffix, so each run gets a fresh folder to serve as
  // TMPDIR.
  char pattern[] = "/tmp/dorvel-paths-XXXXXX";
  const fs::path system_temp = mkdtemp(pattern);
  const fs::path own = system_temp / kOwnTemp;
  const fs::path elsewhere = system_temp / "elsewhere";
  fs::create_directory(elsewhere);
  struct Case {
    const char* what;
    std::function<void()> before;
    bool same_name;  // else a new folder of its own beside that name
  };
  // A missing folder, or a real folder with wider permissions, is kept at the expected name and
  // must end at mode 0700. A symlink or regular file there makes resolve_paths create a new folder
  // beside it, named with the prefix and a dash.
  const Case cases[] = {
      {"missing", [] {}, true},
      {"left wider", [&] { fs::create_directory(own); ::chmod(own.c_str(), 0755); }, true},
      {"a link in its place", [&] { fs::create_directory_symlink(elsewhere, own); }, false},
      {"a file in its place", [&] { std::ofstream(own) << "x"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left at the expected name; fs::remove deletes a symlink
    // itself, not its target.
    fs::remove(own);
    c.before();
    Env env;
    env.set("TMPDIR", system_temp.c_str());
    const auto temp = dorvel_lib::resolve_paths("com.maelwick.dorvel", "/dl").temp_dir;
    if (c.same_name) {
      EXPECT_EQ(temp, own);
    } else {
      EXPECT_EQ(temp.parent_path(), system_temp);
      EXPECT_EQ(temp.filename().string().rfind(kOwnTemp + "-", 0), 0u) << temp;
    }
    struct stat info;
    // lstat rather than stat, so a symlink is reported as a link and fails the directory check.
    ASSERT_EQ(::lstat(temp.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    if (!c.same_name) fs::remove(temp);
  }
  // The link case must not have made resolve_paths create or change anything inside the link's
  // target.
  EXPECT_TRUE(fs::is_empty(elsewhere));
  fs::remove_all(system_temp);
}
