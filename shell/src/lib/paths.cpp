#include "lib/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/private_files.hpp"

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

// This account's own folder inside the system's temporary directory, as macOS gives each user one:
// the print pages carry patients' names, which other accounts must not list. A name that another
// account or a link holds already gives a new folder beside it; where none can be made, writes
// there fail as they would in the system's folder.
std::filesystem::path private_temp_dir(const std::filesystem::path& system_temp, std::string_view identifier) {
  const auto own = system_temp / (std::string(identifier) + "-" + std::to_string(::geteuid()));
  if (dorvel::platform::own_private_dir(own) == dorvel::platform::PrivateDir::own) return own;
  auto fresh = dorvel::platform::new_private_dir(own.string() + "-XXXXXX");
  return fresh.empty() ? own : fresh;
}

}  // namespace

dorvel::platform::Paths resolve_paths(std::string_view identifier,
                                      std::filesystem::path download_dir) {
  dorvel::platform::Paths paths;
  auto config_home = env_dir("XDG_CONFIG_HOME");
  if (config_home.empty()) config_home = home() / ".config";
  paths.config_dir = config_home / identifier;
  auto system_temp = env_dir("TMPDIR");
  if (system_temp.empty()) system_temp = "/tmp";
  paths.temp_dir = private_temp_dir(system_temp, identifier);
  paths.download_dir = std::move(download_dir);
  // Read now: after an update replaces the file, this path names the new version.
  std::error_code ec;
  paths.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  paths.install_dir = paths.executable.parent_path();
  return paths;
}

}  // namespace dorvel_lib
