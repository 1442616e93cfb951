#pragma once
// Where a file write really lands, so the scope is tested on that place and not on the name.
#include <filesystem>
#include <system_error>

namespace dorvel::plugins::fs {

struct Destination {
  std::filesystem::path path;  // real path; valid when error is clear
  std::error_code error;
};

// An existing file: its real path, symbolic links followed, a dangling one too (opening it to
// write would create its target). A new file: the real path of its folder joined with its name.
Destination write_destination(const std::filesystem::path& path);

}  // namespace dorvel::plugins::fs
