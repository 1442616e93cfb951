#include "plugins/updater/update_archive.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>
#include <string>

namespace dorvel::plugins::updater {

namespace fs = std::filesystem;

namespace {

struct ArchiveDeleter {
  void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

ArchivePtr open_reader(std::string_view bytes) {
  ArchivePtr reader(archive_read_new());
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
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

// Where a symbolic link points, resolved against its own folder, must stay inside.
bool link_contained(std::string_view entry_path, std::string_view target) {
  fs::path to(target);
  if (target.empty() || to.is_absolute()) return false;
  auto resolved = (fs::path(entry_path).parent_path() / to).lexically_normal();
  return !resolved.empty() && *resolved.begin() != "..";
}

void check_entry(archive_entry* entry) {
  const char* path = archive_entry_pathname(entry);
  const char* symlink = archive_entry_symlink(entry);
  const char* hardlink = archive_entry_hardlink(entry);
  const std::string name = path ? path : "";
  bool safe = path && contained(path);
  if (safe && symlink) safe = link_contained(path, symlink);
  if (safe && hardlink) safe = contained(hardlink);
  if (!safe) throw InstallError("The update archive holds an unsafe entry: " + name);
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

void unpack_archive(std::string_view gzip_tar, const fs::path& into) {
  for_each_entry(open_reader(gzip_tar).get(), check_entry);

  // The writer refuses to write through a link the archive made (a link to "." would otherwise
  // let a later entry climb out); entries are prefixed with the real path of the folder, which
  // then holds no link of its own.
  const auto root = fs::canonical(into);
  ArchivePtr writer(archive_write_disk_new());
  archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS);
  auto reader = open_reader(gzip_tar);
  for_each_entry(reader.get(), [&](archive_entry* entry) {
    extract_entry(reader.get(), writer.get(), entry, root);
  });
  if (archive_write_close(writer.get()) != ARCHIVE_OK)
    throw InstallError(std::string("Could not unpack the update: ") +
                       archive_error_string(writer.get()));
}

}  // namespace dorvel::plugins::updater
