#include "plugins/updater/folder_installer.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#include "plugins/updater/update_archive.hpp"

namespace dorvel::plugins::updater {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMoveFailed = "Failed to move the new app into place";

class RenameMover final : public FolderMover {
 public:
  void move(const fs::path& from, const fs::path& to) override { fs::rename(from, to); }
};

// A fresh folder beside the install folder, removed with what it holds unless kept.
class TempFolder {
 public:
  TempFolder(const fs::path& parent, const std::string& stem) {
    std::string pattern = (parent / ("." + stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      throw InstallError("Could not make a temporary folder beside " + parent.string() + ": " +
                         std::error_code(errno, std::generic_category()).message());
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!kept_) fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

bool try_move(FolderMover& mover, const fs::path& from, const fs::path& to) {
  try {
    mover.move(from, to);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::shared_ptr<FolderMover> make_rename_mover() { return std::make_shared<RenameMover>(); }

void install_update(std::string_view gzip_tar, const fs::path& install_dir, FolderMover& mover) {
  const fs::path parent = install_dir.parent_path();
  const std::string name = install_dir.filename().string();

  TempFolder unpacked(parent, name + ".new");
  const fs::path fresh = unpack_archive(gzip_tar, unpacked.path());

  TempFolder aside(parent, name + ".old");
  const fs::path previous = aside.path() / name;
  if (!try_move(mover, install_dir, previous)) throw InstallError(kMoveFailed);
  if (!try_move(mover, fresh, install_dir)) {
    if (try_move(mover, previous, install_dir)) throw InstallError(kMoveFailed);
    aside.keep();  // the only copy of the installed version now lives there
    throw InstallError(std::string(kMoveFailed) + "; the installed version is kept in " +
                       aside.path().string());
  }
  std::error_code ignored;  // a stale time stamp does not undo a finished install
  fs::last_write_time(install_dir, fs::file_time_type::clock::now(), ignored);
}

}  // namespace dorvel::plugins::updater
