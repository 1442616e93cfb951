#pragma once
// What the test host and the tests set; the defaults are the application's behaviour.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugins/updater/download_limits.hpp"
#include "plugins/updater/folder_installer.hpp"

namespace dorvel::plugins {

struct UpdaterOptions {
  std::vector<std::string> endpoints{};         // used instead of the section's when not empty
  std::string ca_file;                          // trusted instead of the system's store when set
  std::filesystem::path install_dir;            // empty: the folder of the running executable
  std::shared_ptr<updater::FolderMover> mover;  // null: renames, and swaps where possible
  updater::DownloadLimits download_limits{};
};

}  // namespace dorvel::plugins
