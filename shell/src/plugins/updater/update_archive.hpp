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

// Checks every entry first: an absolute path, a ".." component or a link that points outside
// `into` refuses the whole archive before anything is written. Throws InstallError.
void unpack_archive(std::string_view gzip_tar, const std::filesystem::path& into);

}  // namespace dorvel::plugins::updater
