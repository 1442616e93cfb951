/*
 * Creates and narrows the shell's private directories and files through POSIX calls, taking group
 * and other permission bits away while keeping the owner's bits as they are.
 */
#include "platform/private_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace dorvel::platform {

namespace fs = std::filesystem;

void create_private_dir(const fs::path& dir, std::error_code& ec) {
  ec.clear();
  if (fs::is_directory(dir, ec)) return;
  fs::create_directories(dir.parent_path(), ec);
  if (ec) return;
  if (::mkdir(dir.c_str(), 0700) == 0) return;
  const int error = errno;
  // Another opening may have made it meanwhile.
  if (!(error == EEXIST && fs::is_directory(dir))) ec.assign(error, std::generic_category());
}

void create_private_file(const fs::path& file) {
  // With O_EXCL an existing file makes the open fail, so neither its mode nor its contents are
  // touched.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

void narrow_to_owner(const fs::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return;
  ::chmod(path.c_str(), info.st_mode & 0700);
}

PrivateDir own_private_dir(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return errno == ENOENT ? PrivateDir::parent_missing : PrivateDir::not_own;
  struct stat info;
  // lstat does not follow a link, so a link to a directory still fails S_ISDIR.
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return PrivateDir::not_own;
  // A mode of 0755 has group and other bits 055, so chmod sets 0700. A failed chmod gives not_own.
  const bool narrow = (info.st_mode & 077) == 0 || ::chmod(dir.c_str(), info.st_mode & 0700) == 0;
  return narrow ? PrivateDir::own : PrivateDir::not_own;
}

fs::path new_private_dir(const fs::path& pattern) {
  std::string name = pattern.string();
  return ::mkdtemp(name.data()) ? fs::path(name) : fs::path();
}

}  // namespace dorvel::platform
