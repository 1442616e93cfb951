#pragma once
// Replaces the install folder with the one an update archive holds, so that a working program is
// in place at every instant: the new files are on disk before the swap, the swap is one step where
// the file system allows it, and what an interrupted update left is cleared at the next check.
#include <filesystem>
#include <memory>

#include "context/semver.hpp"

namespace dorvel::plugins::updater {

// The file-system steps of an install. Throws std::exception when a step cannot be done.
class FolderMover {
 public:
  virtual ~FolderMover() = default;
  // Moves a folder within one file system.
  virtual void move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Swaps two folders in one step; false when the file system cannot.
  virtual bool exchange(const std::filesystem::path&, const std::filesystem::path&) { return false; }
  // Writes a file or a folder's entries through to the disk.
  virtual void sync(const std::filesystem::path& path);
};

std::shared_ptr<FolderMover> make_rename_mover();

// The version the archive must hold: the offered one, newer than the running one.
struct UpdateVersions {
  context::SemVer offered;
  context::SemVer running;
};

// Unpacks the archive file beside `install_dir` (a rename across file systems fails), refusing it
// unless its version file names the offered version and that is newer than the running one; syncs
// the new files and folders; swaps the new folder with the installed one, in one step where the
// mover can, else by moving the installed folder aside first; and refreshes its modification time.
// Throws InstallError; "Failed to move the new app into place" once the installed folder is back.
void install_update(const std::filesystem::path& archive, const std::filesystem::path& install_dir,
                    const UpdateVersions& versions, FolderMover& mover);

// What an interrupted install of `install_dir` left beside it is removed; when the install folder
// itself is missing, the copy moved aside is put back first.
void clear_interrupted_install(const std::filesystem::path& install_dir, FolderMover& mover);

}  // namespace dorvel::plugins::updater
