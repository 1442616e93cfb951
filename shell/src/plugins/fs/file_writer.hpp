#pragma once
// Writes a whole file, or appends to one.
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace dorvel::plugins::fs {

struct WriteOptions {
  bool append = false;      // add to the end instead of emptying the file
  bool create = true;       // create the file when it is missing
  bool create_new = false;  // fail when the file exists
};

enum class WriteStage { open, write };

struct WriteFailure {
  WriteStage stage;
  std::error_code error;
};

// Never follows a symbolic link in the last component: `real_path` was checked, a link put there
// since must not redirect the write. Writes only into a new file or a regular file of this user's;
// a file it creates is readable by its owner only. Unless appending, the file is written whole
// under another name and then takes the target's: a failure leaves nothing partial.
std::optional<WriteFailure> write_whole_file(const std::filesystem::path& real_path, std::string_view bytes,
                                             const WriteOptions& options);

}  // namespace dorvel::plugins::fs
