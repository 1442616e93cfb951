#include "plugins/fs/file_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dorvel::plugins::fs {

namespace {

std::error_code last_error() { return {errno, std::system_category()}; }

int open_flags(const WriteOptions& options) {
  int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
  if (options.create_new) flags |= O_CREAT | O_EXCL;
  else if (options.create) flags |= O_CREAT;
  flags |= options.append ? O_APPEND : O_TRUNC;
  return flags;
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

}  // namespace

std::optional<WriteFailure> write_whole_file(const std::filesystem::path& real_path, std::string_view bytes,
                                             const WriteOptions& options) {
  int fd = ::open(real_path.c_str(), open_flags(options), 0600);
  if (fd < 0) return WriteFailure{WriteStage::open, last_error()};
  if (!write_all(fd, bytes)) {
    auto error = last_error();
    ::close(fd);
    return WriteFailure{WriteStage::write, error};
  }
  // On some file systems a failed write surfaces only here.
  if (::close(fd) != 0) return WriteFailure{WriteStage::write, last_error()};
  return std::nullopt;
}

}  // namespace dorvel::plugins::fs
