#pragma once
// The folders an update works in, beside the install folder (a rename across file systems fails,
// and the temporary directory may be held in memory): the download, the unpacked new version and
// the installed one moved aside. Each is private to this user and is removed when done; what a
// killed update left is found by its name and removed at the next check.
#include <filesystem>
#include <string_view>

namespace dorvel::plugins::updater {

enum class WorkPurpose { download, unpacked, aside };

// A fresh folder ".<install name>.<purpose>-XXXXXX" beside the install folder, mode 0700, removed
// with what it holds unless kept. Throws InstallError.
class WorkFolder {
 public:
  WorkFolder(const std::filesystem::path& install_dir, WorkPurpose purpose);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

// Whether `name`, beside the install folder, is a work folder of `purpose`: one an update left
// when it was ended.
bool is_work_folder(const std::filesystem::path& install_dir, std::string_view name,
                    WorkPurpose purpose);

}  // namespace dorvel::plugins::updater
