#include "plugins/fs/file_writer.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace dorvel::plugins::fs {

namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

enum class Unsafe { not_regular = 1, foreign_owner };

class UnsafeCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "unsafe file"; }
  std::string message(int value) const override {
    return static_cast<Unsafe>(value) == Unsafe::not_regular ? "not a regular file"
                                                             : "the file belongs to another user";
  }
};

std::error_code unsafe(Unsafe why) {
  static const UnsafeCategory category;
  return {static_cast<int>(why), category};
}

// Appending writes into the file itself. O_NONBLOCK keeps a planted FIFO from holding the open.
int append_flags(const WriteOptions& options) {
  int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  if (options.create_new) flags |= O_CREAT | O_EXCL;
  else if (options.create) flags |= O_CREAT;
  return flags;
}

// Another account may have planted the file in a shared temporary folder, to read what is written.
std::optional<std::error_code> unsafe_target(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return last_error();
  if (!S_ISREG(info.st_mode)) return unsafe(Unsafe::not_regular);
  if (info.st_uid != ::geteuid()) return unsafe(Unsafe::foreign_owner);
  return std::nullopt;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::optional<WriteFailure> append_to(const std::filesystem::path& real_path, std::string_view bytes,
                                      const WriteOptions& options) {
  int fd = ::open(real_path.c_str(), append_flags(options), 0600);
  if (fd < 0) return WriteFailure{WriteStage::open, last_error()};
  std::optional<WriteFailure> failure;
  if (auto error = unsafe_target(fd)) failure = WriteFailure{WriteStage::open, *error};
  else if (!write_all(fd, bytes)) failure = WriteFailure{WriteStage::write, last_error()};
  // On some file systems a failed write surfaces only at the close.
  if (::close(fd) != 0 && !failure) failure = WriteFailure{WriteStage::write, last_error()};
  return failure;
}

// What is at the target may be replaced: nothing, where the options let it be created, or a
// regular file of this user's own. A link put there since the check is not followed.
std::optional<std::error_code> refused_target(const std::filesystem::path& real_path, const WriteOptions& options) {
  struct stat info {};
  if (::lstat(real_path.c_str(), &info) != 0) {
    if (errno == ENOENT && (options.create || options.create_new)) return std::nullopt;
    return last_error();
  }
  if (options.create_new) return std::error_code(EEXIST, std::system_category());
  if (S_ISLNK(info.st_mode)) return std::error_code(ELOOP, std::system_category());
  if (S_ISDIR(info.st_mode)) return std::error_code(EISDIR, std::system_category());
  if (!S_ISREG(info.st_mode)) return unsafe(Unsafe::not_regular);
  if (info.st_uid != ::geteuid()) return unsafe(Unsafe::foreign_owner);
  return std::nullopt;
}

// The bytes go into a new file beside the target, which takes the target's place only once it is
// whole: a full disk or a failed write leaves the target as it was and no partial file behind.
std::optional<WriteFailure> replace_whole(const std::filesystem::path& real_path, std::string_view bytes,
                                          const WriteOptions& options) {
  if (auto refused = refused_target(real_path, options)) return WriteFailure{WriteStage::open, *refused};
  std::string staged = (real_path.parent_path() / ".dorvel-write-XXXXXX").string();
  int fd = ::mkostemp(staged.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) return WriteFailure{WriteStage::open, last_error()};
  std::optional<WriteFailure> failure;
  if (!write_all(fd, bytes)) failure = WriteFailure{WriteStage::write, last_error()};
  if (::close(fd) != 0 && !failure) failure = WriteFailure{WriteStage::write, last_error()};
  const unsigned flags = options.create_new ? RENAME_NOREPLACE : 0;
  if (!failure && ::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, real_path.c_str(), flags) != 0)
    failure = WriteFailure{errno == EEXIST ? WriteStage::open : WriteStage::write, last_error()};
  if (failure) ::unlink(staged.c_str());
  return failure;
}

}  // namespace

std::optional<WriteFailure> write_whole_file(const std::filesystem::path& real_path, std::string_view bytes,
                                             const WriteOptions& options) {
  return options.append ? append_to(real_path, bytes, options) : replace_whole(real_path, bytes, options);
}

}  // namespace dorvel::plugins::fs
