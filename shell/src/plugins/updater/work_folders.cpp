/*
 * Makes and recognises the hidden work folders an update uses beside the install folder. prefix_of
 * builds the shared name stem, which the constructor hands to mkdtemp and is_work_folder matches
 * against, so the two stay in step. A WorkFolder removes its whole tree on destruction unless
 * keep() was called.
 */
#include "plugins/updater/work_folders.hpp"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "plugins/updater/update_archive.hpp"

namespace dorvel::plugins::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kUniqueLength = 6;  // the XXXXXX that mkdtemp fills in

std::string prefix_of(const fs::path& install_dir, WorkPurpose purpose) {
  const char* what = purpose == WorkPurpose::download ? "download"
                     : purpose == WorkPurpose::unpacked ? "new"
                                                        : "old";
  // For install folder /opt/app and WorkPurpose::download this gives ".app.download-"; aside falls
  // through to "old".
  return "." + install_dir.filename().string() + "." + what + "-";
}

}  // namespace

WorkFolder::WorkFolder(const fs::path& install_dir, WorkPurpose purpose) {
  std::string pattern =
      (install_dir.parent_path() / (prefix_of(install_dir, purpose) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw InstallError("Could not make a temporary folder beside " + install_dir.string() + ": " +
                       std::error_code(errno, std::generic_category()).message());
  path_ = pattern;
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!kept_) fs::remove_all(path_, ignored);
}

bool is_work_folder(const fs::path& install_dir, std::string_view name, WorkPurpose purpose) {
  const std::string prefix = prefix_of(install_dir, purpose);
  // The length check asks for exactly the six characters mkdtemp puts after the prefix.
  return name.size() == prefix.size() + kUniqueLength && name.substr(0, prefix.size()) == prefix;
}

}  // namespace dorvel::plugins::updater
