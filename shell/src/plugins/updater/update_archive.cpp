#include "plugins/updater/update_archive.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "plugins/updater/contained_links.hpp"

namespace dorvel::plugins::updater {

namespace fs = std::filesystem;

namespace {

struct ArchiveDeleter {
  void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr la_int64_t kLongestVersionFile = 256;

ArchivePtr open_reader(const fs::path& archive) {
  ArchivePtr reader(archive_read_new());
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_filename(reader.get(), archive.c_str(), kReadBlock) != ARCHIVE_OK)
    throw InstallError(std::string("The update is not a readable archive: ") +
                       archive_error_string(reader.get()));
  return reader;
}

// Calls `visit` for every entry; throws InstallError when the archive cannot be read.
void for_each_entry(archive* reader, const std::function<void(archive_entry*)>& visit) {
  archive_entry* entry = nullptr;
  int status;
  while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK ||
         status == ARCHIVE_WARN)
    visit(entry);
  if (status != ARCHIVE_EOF)
    throw InstallError(std::string("The update is not a readable archive: ") +
                       archive_error_string(reader));
}

bool climbs_out(const fs::path& relative) {
  for (const auto& part : relative)
    if (part == "..") return true;
  return false;
}

// A path that stays inside the unpack folder without leaving it on the way.
bool contained(std::string_view text) {
  fs::path path(text);
  return !text.empty() && !path.is_absolute() && !climbs_out(path);
}

[[noreturn]] void refuse(const std::string& name) {
  throw InstallError("The update archive holds an unsafe entry: " + name);
}

// Judges each entry in archive order, following link targets through the symbolic links the
// entries before it made; the first part of an entry's path is the application folder. Keeps the
// text of the version file on the way.
class EntryCheck {
 public:
  explicit EntryCheck(archive* reader) : reader_(reader) {}

  const std::optional<std::string>& version() const { return version_; }

  void operator()(archive_entry* entry) {
    const char* path = archive_entry_pathname(entry);
    const char* symlink = archive_entry_symlink(entry);
    const char* hardlink = archive_entry_hardlink(entry);
    const std::string name = path ? path : "";
    if (!path || !contained(path)) refuse(name);
    const FolderPlace place = place_of(path);
    // A link at the top would stand beside the application folder, not in it.
    if ((symlink || hardlink) && place.size() < 2) refuse(name);
    if (symlink && !leads_inside({place.begin() + 1, place.end() - 1}, symlink, earlier(place[0])))
      refuse(name);
    if (hardlink && !hard_link_inside(place[0], hardlink)) refuse(name);
    if (symlink)
      links_[place] = symlink;
    else
      links_.erase(place);  // the entry replaces a link made there before
    if (place.size() == 2 && place[1] == kVersionFile) read_version(entry);
  }

 private:
  // A later entry of the same name replaces the file, as unpacking would.
  void read_version(archive_entry* entry) {
    version_.reset();
    if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry)) return;
    const la_int64_t size = archive_entry_size(entry);
    if (size < 0 || size > kLongestVersionFile) return;
    std::string text(static_cast<std::size_t>(size), '\0');
    if (archive_read_data(reader_, text.data(), text.size()) != size)
      throw InstallError(std::string("The update is not a readable archive: ") +
                         archive_error_string(reader_));
    version_ = std::move(text);
  }

  LinkAt earlier(const std::string& folder) const {
    return [this, folder](const FolderPlace& place) -> std::optional<fs::path> {
      FolderPlace key{folder};
      key.insert(key.end(), place.begin(), place.end());
      auto found = links_.find(key);
      if (found == links_.end()) return std::nullopt;
      return found->second;
    };
  }

  // A hard link names an earlier entry by its path from the top of the archive.
  bool hard_link_inside(const std::string& folder, std::string_view target) const {
    if (!contained(target)) return false;
    const FolderPlace to = place_of(fs::path(target));
    if (to.size() < 2 || to[0] != folder) return false;
    fs::path below;
    for (auto part = to.begin() + 1; part != to.end(); ++part) below /= *part;
    return leads_inside({}, below, earlier(folder));
  }

  archive* reader_;
  std::map<FolderPlace, fs::path> links_;
  std::optional<std::string> version_;
};

// The archive holds the application folder itself: exactly one folder at its top.
fs::path single_folder(const fs::path& unpacked) {
  fs::path found;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(unpacked)) {
    ++count;
    if (entry.is_directory() && !entry.is_symlink()) found = entry.path();
  }
  if (count != 1 || found.empty())
    throw InstallError("The update archive does not hold one application folder");
  return found;
}

// Every link as unpacked, through all the others, whatever order the archive made them in.
void check_unpacked_links(const fs::path& folder) {
  std::optional<fs::path> out;
  try {
    out = link_leading_out(folder);
  } catch (const fs::filesystem_error& e) {
    throw InstallError(std::string("Could not check the update: ") + e.what());
  }
  if (out) refuse((folder.filename() / *out).generic_string());
}

void copy_data(archive* reader, archive* writer) {
  const void* block;
  size_t size;
  la_int64_t offset;
  int status;
  while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK)
    if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
      throw InstallError(std::string("Could not unpack the update: ") +
                         archive_error_string(writer));
  if (status != ARCHIVE_EOF)
    throw InstallError(std::string("Could not unpack the update: ") + archive_error_string(reader));
}

void extract_entry(archive* reader, archive* writer, archive_entry* entry, const fs::path& into) {
  archive_entry_set_pathname(entry, (into / archive_entry_pathname(entry)).c_str());
  if (const char* hardlink = archive_entry_hardlink(entry))
    archive_entry_set_hardlink(entry, (into / hardlink).c_str());
  if (archive_write_header(writer, entry) != ARCHIVE_OK)
    throw InstallError(std::string("Could not unpack the update: ") + archive_error_string(writer));
  if (archive_entry_size(entry) > 0) copy_data(reader, writer);
  if (archive_write_finish_entry(writer) != ARCHIVE_OK)
    throw InstallError(std::string("Could not unpack the update: ") + archive_error_string(writer));
}

}  // namespace

fs::path unpack_archive(const fs::path& archive, const fs::path& into, const VersionCheck& check) {
  {
    auto reader = open_reader(archive);
    EntryCheck entries(reader.get());
    for_each_entry(reader.get(), std::ref(entries));
    check(entries.version());
  }

  // The writer refuses to write through a link the archive made (a link to "." would otherwise
  // let a later entry climb out); entries are prefixed with the real path of the folder, which
  // then holds no link of its own.
  const auto root = fs::canonical(into);
  ArchivePtr writer(archive_write_disk_new());
  archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  auto reader = open_reader(archive);
  for_each_entry(reader.get(), [&](archive_entry* entry) {
    extract_entry(reader.get(), writer.get(), entry, root);
  });
  if (archive_write_close(writer.get()) != ARCHIVE_OK)
    throw InstallError(std::string("Could not unpack the update: ") +
                       archive_error_string(writer.get()));
  const fs::path folder = single_folder(into);
  check_unpacked_links(folder);
  return folder;
}

}  // namespace dorvel::plugins::updater
