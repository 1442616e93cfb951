/*
 * Resolves a link target component by component, the way path resolution would, while keeping the
 * current place as a list of names below the folder; link_leading_out applies this to every link
 * found on disk.
 */
#include "plugins/updater/contained_links.hpp"

#include <deque>

namespace dorvel::plugins::updater {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinksFollowed = 40;  // as many as Linux follows before ELOOP

fs::path path_of(const fs::path& folder, const FolderPlace& place) {
  fs::path path = folder;
  for (const auto& part : place) path /= part;
  return path;
}

}  // namespace

FolderPlace place_of(const fs::path& relative) {
  FolderPlace place;
  for (const auto& part : relative)
    if (!part.empty() && part != ".") place.push_back(part.string());
  return place;
}

bool leads_inside(FolderPlace from, const fs::path& target, const LinkAt& link_at) {
  std::deque<std::string> pending;
  auto take = [&pending](const fs::path& text) {
    if (text.empty() || text.is_absolute()) return false;
    auto parts = place_of(text);
    // Prepending makes a link's own components resolve before the rest of the path, as the system
    // does.
    pending.insert(pending.begin(), parts.begin(), parts.end());
    return true;
  };
  if (!take(target)) return false;
  int followed = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.front());
    pending.pop_front();
    if (part == "..") {
      if (from.empty()) return false;
      from.pop_back();
      continue;
    }
    from.push_back(std::move(part));
    // For example, from {"lib"}, the target "../share/x", where share is a link to "data", ends at
    // {"data", "x"}.
    if (auto next = link_at(from)) {
      // A link's target is read from the folder that holds the link.
      from.pop_back();
      if (++followed > kMaxLinksFollowed || !take(*next)) return false;
    }
  }
  return true;
}

std::optional<fs::path> link_leading_out(const fs::path& folder) {
  const LinkAt on_disk = [&folder](const FolderPlace& place) -> std::optional<fs::path> {
    const auto path = path_of(folder, place);
    // symlink_status examines the link itself rather than what it points to.
    if (!fs::is_symlink(fs::symlink_status(path))) return std::nullopt;
    return fs::read_symlink(path);
  };
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_symlink()) continue;
    const auto relative = entry.path().lexically_relative(folder);
    if (!leads_inside(place_of(relative.parent_path()), fs::read_symlink(entry.path()), on_disk))
      return relative;
  }
  return std::nullopt;
}

}  // namespace dorvel::plugins::updater
