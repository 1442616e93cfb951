#pragma once
// The write-ahead journal of one database against another program that cuts it short or
// overwrites it while the application runs (a sync or backup tool working on the folder).
// SQLite trusts its own index of the journal, and copying a journal that no longer matches that
// index writes zeroed pages over the records. So every save first checks that the journal is as
// long as the index counts, every copy into the database file is preceded by a walk over the
// journal's frames and their checksums, and no connection copies the journal as it closes: the
// pool leaves the last copy to a connection that reads the journal anew (Pool::close). Once the
// journal no longer matches, nothing more is read or written through the pool.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace dorvel::plugins::sql {

inline constexpr const char* kJournalChanged =
    "the database journal was changed by another program: nothing more is read or written until the "
    "application starts again";

class JournalWatch {
 public:
  explicit JournalWatch(const std::filesystem::path& database) : journal_(database.string() + "-wal") {}
  JournalWatch(const JournalWatch&) = delete;
  JournalWatch& operator=(const JournalWatch&) = delete;

  // Takes over the connection's commits and its copying of the journal; the watch must outlive
  // the connection. Throws SqlError.
  void attach(sqlite3* db);
  bool damaged() const { return damaged_.load(); }
  // As damaged(), and also when the journal is now shorter than SQLite counts it.
  bool changed();

 private:
  // SQLite's own point for copying the journal into the database file.
  static constexpr int kCopyAtFrames = 1000;

  static int before_commit(void* self);
  static int after_commit(void* self, sqlite3* db, const char* schema, int frames);
  bool shorter_than_counted() const;

  std::string journal_;
  std::atomic<bool> damaged_{false};
  // Frames in the journal after the latest commit, as SQLite counts them, and their page size.
  std::atomic<std::int64_t> frames_{0};
  std::atomic<std::int64_t> page_size_{0};
};

}  // namespace dorvel::plugins::sql
