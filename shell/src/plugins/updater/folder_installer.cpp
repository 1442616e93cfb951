/*
 * Replaces the installed application folder with an update. install_update unpacks the archive
 * into a work folder beside it, checks the version file, and syncs every written file and folder.
 * It then swaps the two folders in one step where the file system can, or moves the old one aside
 * and the new one in where it cannot. FolderMover carries the moves and syncs so that they can be
 * replaced. clear_interrupted_install puts back a version left aside by an interrupted fallback
 * and removes the work folders.
 */
#include "plugins/updater/folder_installer.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "plugins/updater/update_archive.hpp"
#include "plugins/updater/work_folders.hpp"

namespace dorvel::plugins::updater {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMoveFailed = "Failed to move the new app into place";

[[noreturn]] void throw_errno(const std::string& what, const fs::path& path) {
  // errno is read here, so this must directly follow the failing call.
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

class RenameMover final : public FolderMover {
 public:
  void move(const fs::path& from, const fs::path& to) override { fs::rename(from, to); }

  bool exchange(const fs::path& a, const fs::path& b) override {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    // These codes mean the kernel or file system cannot exchange; false sends the caller to the
    // fallback, and any other failure throws.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    throw_errno("cannot swap the folders", a);
  }
};

bool try_move(FolderMover& mover, const fs::path& from, const fs::path& to) {
  try {
    mover.move(from, to);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Files before the folders that hold them, so that each folder is synced after what it names.
void sync_tree(const fs::path& top, FolderMover& mover) {
  std::vector<fs::path> folders{top};
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    // Links are neither followed nor synced; opening one with O_NOFOLLOW in sync would fail.
    if (entry.is_symlink()) continue;
    if (entry.is_directory())
      folders.push_back(entry.path());
    else if (entry.is_regular_file())
      mover.sync(entry.path());
  }
  // folders lists parents before children, so reverse order syncs the deepest first and top last.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) mover.sync(*folder);
}

void check_version(const std::optional<std::string>& text, const UpdateVersions& versions) {
  if (!text) throw InstallError("The update holds no version file");
  std::string_view trimmed = *text;
  // A version text of 1.4.0 followed by a carriage return and a newline trims to 1.4.0 before
  // parsing.
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' '))
    trimmed.remove_suffix(1);
  const auto held = context::SemVer::parse(trimmed);
  if (!held) throw InstallError("The update's version file names no version");
  if (!(*held == versions.offered))
    throw InstallError("The update holds version " + held->to_string() + ", not the offered " +
                       versions.offered.to_string());
  // An offered 1.4.0 while 1.4.0 runs is refused here as not newer.
  if (!(*held > versions.running))
    throw InstallError("The update's version " + held->to_string() +
                       " is not newer than the running " + versions.running.to_string());
}

// The old way, for a file system that cannot swap: for a moment no folder is in place.
void move_aside_and_in(const fs::path& fresh, const fs::path& install_dir, FolderMover& mover) {
  WorkFolder aside(install_dir, WorkPurpose::aside);
  const fs::path previous = aside.path() / install_dir.filename();
  if (!try_move(mover, install_dir, previous)) throw InstallError(kMoveFailed);
  if (!try_move(mover, fresh, install_dir)) {
    // Once moved back, the old install is intact, and only the failed move is reported.
    if (try_move(mover, previous, install_dir)) throw InstallError(kMoveFailed);
    aside.keep();  // the only copy of the installed version now lives there
    throw InstallError(std::string(kMoveFailed) + "; the installed version is kept in " +
                       aside.path().string());
  }
}

}  // namespace

void FolderMover::sync(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw_errno("cannot open to sync", path);
  // The descriptor is closed before the result is checked, so a failed sync still closes it.
  const int synced = ::fsync(fd);
  ::close(fd);
  if (synced != 0) throw_errno("cannot sync", path);
}

std::shared_ptr<FolderMover> make_rename_mover() { return std::make_shared<RenameMover>(); }

void install_update(const fs::path& archive, const fs::path& install_dir,
                    const UpdateVersions& versions, FolderMover& mover) {
  WorkFolder unpacked(install_dir, WorkPurpose::unpacked);
  const fs::path fresh = unpack_archive(
      archive, unpacked.path(), [&](const auto& version) { check_version(version, versions); });
  try {
    // Synced before the swap, so the new tree is on disk before it becomes the installed one.
    sync_tree(fresh, mover);
  } catch (const std::exception& e) {
    throw InstallError(std::string("Could not write the update to disk: ") + e.what());
  }

  bool swapped = false;
  try {
    swapped = mover.exchange(fresh, install_dir);
  } catch (const std::exception&) {
    throw InstallError(kMoveFailed);
  }
  // Swapped, the installed version now lies where the new one was unpacked, and goes with it.
  if (!swapped) move_aside_and_in(fresh, install_dir, mover);
  std::error_code ignored;  // neither a stale time stamp nor an unsynced parent undoes the install
  fs::last_write_time(install_dir, fs::file_time_type::clock::now(), ignored);
  try {
    mover.sync(install_dir.parent_path());
  } catch (const std::exception&) {
  }
}

void clear_interrupted_install(const fs::path& install_dir, FolderMover& mover) {
  std::error_code error;
  std::vector<fs::path> asides, others;
  // A parent that cannot be listed sets error and ends the loop at once, leaving nothing to clean.
  for (const auto& entry : fs::directory_iterator(install_dir.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (is_work_folder(install_dir, name, WorkPurpose::aside))
      asides.push_back(entry.path());
    else if (is_work_folder(install_dir, name, WorkPurpose::unpacked) ||
             is_work_folder(install_dir, name, WorkPurpose::download))
      others.push_back(entry.path());
  }
  // Ended between the two moves of a file system that cannot swap: the installed version goes back.
  for (const auto& aside : asides)
    if (!fs::exists(install_dir, error) && fs::is_directory(aside / install_dir.filename(), error))
      try_move(mover, aside / install_dir.filename(), install_dir);
  // Any restore is done by now, and at most one happens, since each checks that the install folder
  // is still missing; the asides are then removed with the other work folders, with errors
  // ignored.
  asides.insert(asides.end(), others.begin(), others.end());
  for (const auto& folder : asides) fs::remove_all(folder, error);
}

}  // namespace dorvel::plugins::updater
