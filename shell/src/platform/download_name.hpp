#pragma once
// Where a download the page starts is saved: a cleaned name that never overwrites a file, in a file
// of its owner's alone.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace dorvel::platform {

// The suggested name made safe as one file name in a folder: separators become "_", control
// characters (C0, DEL and C1) go, leading dots and spaces go; nothing left gives "download". A
// name longer than 255 bytes loses the end of its stem, at a character boundary, and keeps its
// extension.
std::string safe_download_name(std::string_view suggested);

// `dir` / the safe name, or the first of "name (1).ext", "name (2).ext" … that does not exist.
std::filesystem::path unique_download_path(const std::filesystem::path& dir, std::string_view suggested);

// Makes the complete download `file` its owner's alone (0600) and moves it into `dir` under the
// name unique_download_path gives, never over a file that appeared meanwhile. Answers where it
// went; empty, with `ec` set, when it could not be moved.
std::filesystem::path place_download(const std::filesystem::path& file, const std::filesystem::path& dir,
                                     std::string_view suggested, std::error_code& ec);

}  // namespace dorvel::platform
