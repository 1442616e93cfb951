#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dorvel::test_host {

struct Options {
  int port = 0;  // 0 picks a free port
  std::filesystem::path data_dir;  // the configuration directory: the databases live here
  std::optional<std::filesystem::path> temp_dir;
};

// Throws std::invalid_argument with a usage text.
Options parse_options(const std::vector<std::string>& args);

}  // namespace dorvel::test_host
