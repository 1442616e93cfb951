#include "plugins/fs/file_writer.hpp"

#include <fcntl.h>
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

// No O_TRUNC: a file is emptied only once it is known to be this user's own regular file.
// O_NONBLOCK keeps a planted FIFO from holding the open.
int open_flags(const WriteOptions& options) {
  int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  if (options.create_new) flags |= O_CREAT | O_EXCL;
  else if (options.create) flags |= O_CREAT;
  if (options.append) flags |= O_APPEND;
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

std::optional<WriteFailure> fill(int fd, std::string_view bytes, const WriteOptions& options) {
  if (auto error = unsafe_target(fd)) return WriteFailure{WriteStage::open, *error};
  if (!options.append && ::ftruncate(fd, 0) != 0) return WriteFailure{WriteStage::open, last_error()};
  if (!write_all(fd, bytes)) return WriteFailure{WriteStage::write, last_error()};
  return std::nullopt;
}

}  // namespace

std::optional<WriteFailure> write_whole_file(const std::filesystem::path& real_path, std::string_view bytes,
                                             const WriteOptions& options) {
  int fd = ::open(real_path.c_str(), open_flags(options), 0600);
  if (fd < 0) return WriteFailure{WriteStage::open, last_error()};
  if (auto failure = fill(fd, bytes, options)) {
    ::close(fd);
    return failure;
  }
  // On some file systems a failed write surfaces only here.
  if (::close(fd) != 0) return WriteFailure{WriteStage::write, last_error()};
  return std::nullopt;
}

}  // namespace dorvel::plugins::fs
