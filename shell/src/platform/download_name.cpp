#include "platform/download_name.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace dorvel::platform {

namespace {

// The longest file name the usual Linux file systems take, in bytes.
constexpr std::size_t kNameMax = 255;

bool continues_a_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// U+0080 to U+009F, written in UTF-8 as C2 80 to C2 9F.
bool is_c1_control(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

struct NameParts {
  std::string stem;
  std::string ext;  // from the last dot on, or empty
};

NameParts split(const std::string& name) {
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

// Stem, mark and extension in one name of at most kNameMax bytes: the stem is cut at a character
// boundary. An extension that leaves no room for the stem is cut as part of it.
std::string fitted(NameParts parts, const std::string& mark) {
  if (parts.ext.size() + mark.size() >= kNameMax) {
    parts.stem += parts.ext;
    parts.ext.clear();
  }
  const std::size_t room = kNameMax - mark.size() - parts.ext.size();
  if (parts.stem.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && continues_a_character(parts.stem[cut])) --cut;
    parts.stem.resize(cut);
  }
  return parts.stem + mark + parts.ext;
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  std::string name;
  for (std::size_t i = 0; i < suggested.size(); ++i) {
    const auto c = static_cast<unsigned char>(suggested[i]);
    if (c == '/' || c == '\\')
      name += '_';
    else if (is_c1_control(suggested, i))
      ++i;
    else if (c >= 0x20 && c != 0x7f)
      name += static_cast<char>(c);
  }
  auto start = name.find_first_not_of(". ");
  name = start == std::string::npos ? std::string() : name.substr(start);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? "download" : fitted(split(name), "");
}

std::filesystem::path unique_download_path(const std::filesystem::path& dir, std::string_view suggested) {
  const NameParts parts = split(safe_download_name(suggested));
  std::filesystem::path candidate = dir / fitted(parts, "");
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(candidate, ec); ++n)
    candidate = dir / fitted(parts, " (" + std::to_string(n) + ")");
  return candidate;
}

std::filesystem::path place_download(const std::filesystem::path& file, const std::filesystem::path& dir,
                                     std::string_view suggested, std::error_code& ec) {
  ec.clear();
  if (::chmod(file.c_str(), 0600) != 0) {
    ec.assign(errno, std::generic_category());
    return {};
  }
  while (true) {
    const auto target = unique_download_path(dir, suggested);
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    if (errno == EEXIST) continue;  // a file of that name came meanwhile
    // A file system that cannot refuse to replace: the name was free a moment ago.
    if (errno == EINVAL && std::rename(file.c_str(), target.c_str()) == 0) return target;
    ec.assign(errno, std::generic_category());
    return {};
  }
}

}  // namespace dorvel::platform
