#pragma once
// Following links the way the system would, inside one folder that must never be left: an update's
// application folder is moved elsewhere once installed, so a link may only lead to what it holds.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dorvel::plugins::updater {

// A place inside the folder: its path components below the folder, without "." or empty ones.
using FolderPlace = std::vector<std::string>;

FolderPlace place_of(const std::filesystem::path& relative);

// The target of the symbolic link at `place`, or nothing when no link is there.
using LinkAt = std::function<std::optional<std::filesystem::path>(const FolderPlace& place)>;

// Whether `target`, taken from the folder at `from` and through the links `link_at` reports,
// stays inside at every step. An absolute target, a step above the folder and a chain of links
// longer than the system follows all lead out.
bool leads_inside(FolderPlace from, const std::filesystem::path& target, const LinkAt& link_at);

// The first symbolic link under `folder` (as a path below it) that leads out of it through the
// links the folder holds, or nothing. Throws std::filesystem::filesystem_error.
std::optional<std::filesystem::path> link_leading_out(const std::filesystem::path& folder);

}  // namespace dorvel::plugins::updater
