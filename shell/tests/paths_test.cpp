#include "lib/paths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Sets the variables for one test and puts the old values back.
class Env {
 public:
  void set(const char* name, const char* value) {
    if (const char* old = std::getenv(name)) saved_.emplace_back(name, old);
    else saved_.emplace_back(name, std::nullopt);
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~Env() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Paths, FollowTheBaseDirectoryVariables) {
  struct Case {
    const char* xdg_config;
    const char* tmpdir;
    const char* config_dir;
    const char* temp_dir;
  };
  const Case cases[] = {
      {"/cfg", "/scratch", "/cfg/com.maelwick.dorvel", "/scratch"},
      {nullptr, nullptr, "/home/u/.config/com.maelwick.dorvel", "/tmp"},
      {"", "", "/home/u/.config/com.maelwick.dorvel", "/tmp"},
      {"relative/cfg", "rel", "/home/u/.config/com.maelwick.dorvel", "/tmp"},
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
  auto paths = dorvel_lib::resolve_paths("com.maelwick.dorvel", "/dl");
  EXPECT_EQ(paths.executable.filename(), "dorvel_tests");
}
