#include "plugins/sql/journal_watch.hpp"

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins::sql {

namespace {

// The journal's layout: a 32-byte header, then frames of a 24-byte header and one page each.
constexpr std::int64_t kHeaderBytes = 32;
constexpr std::int64_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit: checksums over big-endian words

std::uint32_t big_endian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t little_endian(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The journal's running checksum over pairs of 32-bit words.
struct Checksum {
  bool big_endian_words;
  std::uint32_t first = 0;
  std::uint32_t second = 0;

  void add(const unsigned char* data, std::int64_t size) {
    auto word = big_endian_words ? big_endian : little_endian;
    for (std::int64_t i = 0; i + 8 <= size; i += 8) {
      first += word(data + i) + second;
      second += word(data + i + 4) + first;
    }
  }
  bool matches(const unsigned char* stored) const {
    return first == big_endian(stored) && second == big_endian(stored + 4);
  }
};

bool read(sqlite3_file* file, unsigned char* into, std::int64_t size, std::int64_t offset) {
  return file->pMethods->xRead(file, into, static_cast<int>(size), offset) == SQLITE_OK;
}

// Whether the journal's first `frames` frames are still the ones SQLite wrote: each carries the
// header's salts and continues the checksum from the header on.
bool frames_whole(sqlite3_file* journal, std::int64_t frames) {
  unsigned char header[kHeaderBytes];
  if (!read(journal, header, kHeaderBytes, 0) || (big_endian(header) & ~1u) != kMagic) return false;
  const std::int64_t page_size = big_endian(header + 8);
  if (page_size < 512 || page_size > 65536) return false;
  Checksum sum{(big_endian(header) & 1u) != 0};
  sum.add(header, 24);
  if (!sum.matches(header + 24)) return false;
  std::vector<unsigned char> frame(static_cast<std::size_t>(kFrameHeaderBytes + page_size));
  for (std::int64_t i = 0; i < frames; ++i) {
    const std::int64_t offset = kHeaderBytes + i * (kFrameHeaderBytes + page_size);
    if (!read(journal, frame.data(), kFrameHeaderBytes + page_size, offset)) return false;
    if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) return false;
    sum.add(frame.data(), 8);
    sum.add(frame.data() + kFrameHeaderBytes, page_size);
    if (!sum.matches(frame.data() + 16)) return false;
  }
  return true;
}

std::int64_t page_size_of(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) != SQLITE_OK) throw database_error(db);
  const std::int64_t size = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  if (size == 0) throw database_error(db);
  return size;
}

}  // namespace

void JournalWatch::attach(sqlite3* db) {
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK) throw database_error(db);
  page_size_ = page_size_of(db);
  sqlite3_commit_hook(db, &JournalWatch::before_commit, this);
  sqlite3_wal_hook(db, &JournalWatch::after_commit, this);
}

bool JournalWatch::changed() {
  if (!damaged_ && shorter_than_counted()) damaged_ = true;
  return damaged_;
}

// Non-zero turns the commit into a rollback: nothing of it reaches the journal.
int JournalWatch::before_commit(void* self) {
  return static_cast<JournalWatch*>(self)->changed() ? 1 : 0;
}

// In place of SQLite's own copying, which trusts its index of the journal.
int JournalWatch::after_commit(void* self, sqlite3* db, const char* schema, int frames) {
  auto& watch = *static_cast<JournalWatch*>(self);
  watch.frames_ = frames;
  if (frames < kCopyAtFrames || watch.damaged_) return SQLITE_OK;
  sqlite3_file* journal = nullptr;
  if (sqlite3_file_control(db, schema, SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK || !journal ||
      !journal->pMethods || !frames_whole(journal, frames)) {
    watch.damaged_ = true;
    return SQLITE_OK;
  }
  sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

// A journal that SQLite starts over keeps its length; only another program makes it shorter.
bool JournalWatch::shorter_than_counted() const {
  const std::int64_t frames = frames_;
  if (frames == 0) return false;
  struct stat info;
  const std::int64_t counted = kHeaderBytes + frames * (kFrameHeaderBytes + page_size_);
  return ::stat(journal_.c_str(), &info) != 0 || info.st_size < counted;
}

}  // namespace dorvel::plugins::sql
