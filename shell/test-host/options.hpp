#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dorvel::test_host {

struct Options {
  int port = 0;  // 0 picks a free port
  std::filesystem::path data_dir;  // the configuration directory: the databases live here
  std::optional<std::filesystem::path> temp_dir;
  // The updater and analytics plug-ins, pointed at local test services.
  std::optional<std::string> update_endpoint;
  std::string ca_file;
  std::string analytics_host;  // "self": this host records the events itself
  std::optional<std::chrono::milliseconds> analytics_interval;
  std::filesystem::path install_dir;  // empty: an update has nowhere to go
};

// Throws std::invalid_argument with a usage text.
Options parse_options(const std::vector<std::string>& args);

}  // namespace dorvel::test_host
