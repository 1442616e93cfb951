#pragma once
// Unpacking the gzip-compressed tar archive an update arrives in.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace dorvel::plugins::updater {

class InstallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file at the top of the application folder that names the version it holds.
inline constexpr const char* kVersionFile = "version";

// Given the text of the archive's version file, or nothing when it has none; throws InstallError
// to refuse the archive.
using VersionCheck = std::function<void(const std::optional<std::string>& version)>;

// Unpacks the archive file into `into` and returns the application folder, the one folder the
// archive holds at its top. Every link is judged against that folder, where the update will live:
// an absolute path, a ".." component, or a symbolic or hard link that leads out of it, alone or
// through the archive's other links, refuses the whole archive. Entries, and the version by
// `check`, are checked before anything is written, and the links once more as unpacked, since a
// link may lead out only through one that comes after it. Throws InstallError.
std::filesystem::path unpack_archive(const std::filesystem::path& archive,
                                     const std::filesystem::path& into, const VersionCheck& check);

}  // namespace dorvel::plugins::updater
