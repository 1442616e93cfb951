/*
 * Finds where a write really lands. The parent folder is made canonical and the file name is
 * joined to it. Links in the last component are then followed one hop at a time until a non-link
 * or a missing entry, giving up after 40 hops.
 */
#include "plugins/fs/write_destination.hpp"

namespace dorvel::plugins::fs {

namespace stdfs = std::filesystem;

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

}  // namespace

Destination write_destination(const stdfs::path& path) {
  std::error_code ec;
  stdfs::path dest = stdfs::weakly_canonical(path.parent_path(), ec);
  if (ec) return {{}, ec};
  dest /= path.filename();
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    auto status = stdfs::symlink_status(dest, ec);
    // A missing entry is a new file, or the target that a dangling link would create, and is
    // returned as it is.
    if (status.type() == stdfs::file_type::not_found) return {dest, {}};
    if (ec) return {{}, ec};
    if (status.type() != stdfs::file_type::symlink) return {dest, {}};
    auto link = stdfs::read_symlink(dest, ec);
    if (ec) return {{}, ec};
    // A relative link target is resolved against the folder holding the link.
    dest = stdfs::weakly_canonical(link.is_absolute() ? link : dest.parent_path() / link, ec);
    if (ec) return {{}, ec};
  }
  return {{}, std::make_error_code(std::errc::too_many_symbolic_link_levels)};
}

}  // namespace dorvel::plugins::fs
