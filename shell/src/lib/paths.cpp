#include "lib/paths.hpp"

#include <cstdlib>
#include <system_error>

namespace dorvel_lib {

namespace {

std::filesystem::path env_dir(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are ignored, as the base directory rules say.
  if (value && *value && std::filesystem::path(value).is_absolute()) return value;
  return {};
}

std::filesystem::path home() {
  auto dir = env_dir("HOME");
  return dir.empty() ? std::filesystem::path("/") : dir;
}

}  // namespace

dorvel::platform::Paths resolve_paths(std::string_view identifier,
                                      std::filesystem::path download_dir) {
  dorvel::platform::Paths paths;
  auto config_home = env_dir("XDG_CONFIG_HOME");
  if (config_home.empty()) config_home = home() / ".config";
  paths.config_dir = config_home / identifier;
  paths.temp_dir = env_dir("TMPDIR");
  if (paths.temp_dir.empty()) paths.temp_dir = "/tmp";
  paths.download_dir = std::move(download_dir);
  // Read now: after an update replaces the file, this path names the new version.
  std::error_code ec;
  paths.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  paths.install_dir = paths.executable.parent_path();
  return paths;
}

}  // namespace dorvel_lib
