/*
 * Keeps a bounded set of connections to one database file: acquire hands out the most recently
 * returned idle one, or opens another while open_ is under the limit, and a Lease's destructor
 * returns it through give_back. open_ counts idle and leased connections alike and changes only
 * under mutex_. freed_ wakes waiters when a connection or a slot comes free. After close,
 * connections are closed as they come back, and close or the give_back that leaves none open runs
 * copy_whole_journal.
 */
#include "plugins/sql/pool.hpp"

#include <utility>

#include "platform/private_files.hpp"
#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins::sql {

namespace {

// Alone on the file, a connection's first read builds SQLite's index of the journal from the
// journal itself, up to its last whole commit, and its close copies that much into the file.
void copy_whole_journal(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

std::shared_ptr<Pool> Pool::open(const std::filesystem::path& file, PoolOptions options) {
  // Checked before the file is created, so WAL is set only on a file this call made.
  const bool is_new = !std::filesystem::exists(file);
  // SQLite gives the -wal and -shm files it makes the mode of the database file.
  if (is_new) platform::create_private_file(file);
  for (const char* suffix : {"", "-wal", "-shm"}) platform::narrow_to_owner(file.string() + suffix);
  auto watch = std::make_shared<JournalWatch>(file);
  auto first = Connection::open(file, watch);
  if (is_new) first->run_pragma("PRAGMA journal_mode = WAL");
  std::shared_ptr<Pool> pool(new Pool(file, options, std::move(watch)));
  pool->open_ = 1;
  pool->idle_.push_back(std::move(first));
  return pool;
}

Pool::Lease::~Lease() {
  if (pool_ && connection_) pool_->give_back(std::move(connection_));
}

Pool::Lease Pool::acquire() {
  std::vector<std::unique_ptr<Connection>> closing;  // closed outside the lock
  std::unique_lock lock(mutex_);
  // Fixed once before the loop, so wakeups that find nothing free do not lengthen the total wait.
  const auto deadline = Connection::Clock::now() + options_.acquire_timeout;
  while (true) {
    if (closed_) throw SqlError("attempted to acquire a connection on a closed pool");
    reap_locked(closing);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(shared_from_this(), std::move(connection));
    }
    if (open_ < options_.max_connections) break;
    // A timeout throws only when nothing came free meanwhile; otherwise the loop takes the idle
    // connection or the free slot.
    if (freed_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() &&
        open_ >= options_.max_connections)
      throw SqlError("pool timed out while waiting for an open connection");
  }
  // The slot is reserved before unlocking, so callers running at the same time cannot pass
  // max_connections while this one opens outside the lock.
  ++open_;
  lock.unlock();
  try {
    return Lease(shared_from_this(), Connection::open(file_, watch_));
  } catch (...) {
    lock.lock();
    --open_;
    freed_.notify_one();
    throw;
  }
}

void Pool::give_back(std::unique_ptr<Connection> connection) {
  connection->touch();
  std::unique_lock lock(mutex_);
  if (closed_ || expired(*connection, Connection::Clock::now())) {
    --open_;
    const bool last = closed_ && open_ == 0;
    lock.unlock();
    freed_.notify_one();
    // Closed before the journal copy, so that copy_whole_journal's connection is alone on the
    // file.
    connection.reset();
    if (last) copy_whole_journal(file_);
    return;
  }
  idle_.push_back(std::move(connection));
  lock.unlock();
  freed_.notify_one();
}

bool Pool::expired(const Connection& connection, Connection::Clock::time_point now) const {
  return now - connection.created() >= options_.max_lifetime ||
         now - connection.last_used() >= options_.idle_timeout;
}

void Pool::reap_locked(std::vector<std::unique_ptr<Connection>>& closing) {
  const auto now = Connection::Clock::now();
  for (auto it = idle_.begin(); it != idle_.end();) {
    if (expired(**it, now)) {
      closing.push_back(std::move(*it));
      it = idle_.erase(it);
      --open_;
    } else {
      ++it;
    }
  }
}

void Pool::reap() {
  std::vector<std::unique_ptr<Connection>> closing;
  std::lock_guard lock(mutex_);
  reap_locked(closing);
}

void Pool::close() {
  std::vector<std::unique_ptr<Connection>> closing;
  bool last;
  {
    std::lock_guard lock(mutex_);
    const bool closed_before = std::exchange(closed_, true);
    closing.swap(idle_);
    open_ -= closing.size();
    // Only the first close can see the count at zero; while leases are still out, the last
    // give_back does the copy instead.
    last = !closed_before && open_ == 0;
  }
  freed_.notify_all();
  // The idle connections close here, outside the lock and before the journal copy.
  closing.clear();
  if (last) copy_whole_journal(file_);
}

std::size_t Pool::open_connections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace dorvel::plugins::sql
