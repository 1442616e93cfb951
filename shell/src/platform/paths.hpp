#pragma once
#include <filesystem>

namespace dorvel::platform {

struct Paths {
  std::filesystem::path config_dir;    // holds patients.db; created when first needed, 0700
  std::filesystem::path temp_dir;      // this account's own folder (0700) in $TMPDIR or /tmp
  std::filesystem::path download_dir;  // where the page's downloads are saved
  std::filesystem::path executable;    // recorded at start-up; restart runs it again
  std::filesystem::path install_dir;   // the folder an update replaces
};

}  // namespace dorvel::platform
