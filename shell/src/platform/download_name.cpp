#include "platform/download_name.hpp"

namespace dorvel::platform {

std::string safe_download_name(std::string_view suggested) {
  std::string name;
  for (unsigned char c : suggested) {
    if (c == '/' || c == '\\')
      name += '_';
    else if (c >= 0x20 && c != 0x7f)
      name += static_cast<char>(c);
  }
  auto start = name.find_first_not_of(". ");
  name = start == std::string::npos ? std::string() : name.substr(start);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? "download" : name;
}

std::filesystem::path unique_download_path(const std::filesystem::path& dir, std::string_view suggested) {
  const std::string name = safe_download_name(suggested);
  auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  std::filesystem::path candidate = dir / name;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n)
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + ext);
  return candidate;
}

}  // namespace dorvel::platform
