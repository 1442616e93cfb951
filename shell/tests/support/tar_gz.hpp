/*
 * Builds a gzip-compressed pax tar archive in memory from a list of entries, so tests can serve
 * update archives, including entries whose paths or links reach outside their folder. TarEntry
 * describes one entry, and tar_gz writes the entries in the given order through libarchive. Its
 * write callback appends each block of output to the string that is returned.
 */
#pragma once
// Builds gzip-compressed tar archives in memory, unsafe entries included.
#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dorvel::testing {

struct TarEntry {
  // A file uses content as its bytes, a folder ignores content, and both link kinds use content as
  // the link's target.
  enum Kind { file, folder, symlink, hardlink } kind = file;
  std::string path;
  std::string content{};  // a file's bytes, or a link's target
};

inline std::string tar_gz(const std::vector<TarEntry>& entries) {
  std::string out;
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  // One byte in the last block means the output is not padded out to a full block, so the archive
  // ends right after what the compressor wrote.
  archive_write_set_bytes_in_last_block(writer, 1);
  // libarchive's write callback appends the bytes to the string passed as client data and reports
  // all of them written, so no write is ever short.
  auto append = [](archive*, void* user, const void* data, size_t size) -> la_ssize_t {
    static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
  };
  // The address of out becomes the callback's user pointer, so out must outlive writer until
  // archive_write_free below.
  if (archive_write_open(writer, &out, nullptr, append, nullptr) != ARCHIVE_OK)
    throw std::runtime_error("could not start an archive");
  for (const auto& item : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, item.path.c_str());
    switch (item.kind) {
      case TarEntry::file:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size goes into the header before the data is written and must match it; folders and
        // links keep size zero and get no data.
        archive_entry_set_size(entry, static_cast<la_int64_t>(item.content.size()));
        break;
      case TarEntry::folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        archive_entry_set_perm(entry, 0755);
        break;
      case TarEntry::symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, item.content.c_str());
        break;
      case TarEntry::hardlink:
        // A hard link is a regular-file header that names an earlier path and carries no data of
        // its own.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, item.content.c_str());
        break;
    }
    archive_write_header(writer, entry);
    if (item.kind == TarEntry::file)
      archive_write_data(writer, item.content.data(), item.content.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  return out;
}

}  // namespace dorvel::testing
