#pragma once
// Replaces the install folder with the one an update archive holds, rolling back on failure.
#include <filesystem>
#include <memory>
#include <string_view>

namespace dorvel::plugins::updater {

// Moves a folder within one file system. Throws std::exception when it cannot.
class FolderMover {
 public:
  virtual ~FolderMover() = default;
  virtual void move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

std::shared_ptr<FolderMover> make_rename_mover();

// Unpacks beside `install_dir` (a rename across file systems fails), moves the installed folder
// aside, moves the new one into its place and refreshes its modification time. Throws
// InstallError; "Failed to move the new app into place" once the installed folder is back.
void install_update(std::string_view gzip_tar, const std::filesystem::path& install_dir,
                    FolderMover& mover);

}  // namespace dorvel::plugins::updater
