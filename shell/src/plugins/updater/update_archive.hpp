#pragma once
// Unpacking the gzip-compressed tar archive an update arrives in.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace dorvel::plugins::updater {

class InstallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Unpacks into `into` and returns the application folder, the one folder the archive holds at its
// top. Every link is judged against that folder, where the update will live: an absolute path, a
// ".." component, or a symbolic or hard link that leads out of it, alone or through the archive's
// other links, refuses the whole archive. Entries are checked before anything is written, and the
// links once more as unpacked, since a link may lead out only through one that comes after it.
// Throws InstallError.
std::filesystem::path unpack_archive(std::string_view gzip_tar, const std::filesystem::path& into);

}  // namespace dorvel::plugins::updater
