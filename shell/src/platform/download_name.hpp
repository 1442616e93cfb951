#pragma once
// Where a download the page starts is saved: a cleaned name that never overwrites a file.
#include <filesystem>
#include <string>
#include <string_view>

namespace dorvel::platform {

// The suggested name made safe as one file name in a folder: separators become "_", control
// characters go, leading dots and spaces go; nothing left gives "download". A name longer than
// 255 bytes loses the end of its stem, at a character boundary, and keeps its extension.
std::string safe_download_name(std::string_view suggested);

// `dir` / the safe name, or the first of "name (1).ext", "name (2).ext" … that does not exist.
std::filesystem::path unique_download_path(const std::filesystem::path& dir, std::string_view suggested);

}  // namespace dorvel::platform
