#pragma once
// A bounded pool of connections to one database file.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "plugins/sql/connection.hpp"
#include "plugins/sql/journal_watch.hpp"

namespace dorvel::plugins::sql {

struct PoolOptions {
  std::size_t max_connections = 10;
  std::chrono::milliseconds acquire_timeout = std::chrono::seconds(30);
  std::chrono::milliseconds idle_timeout = std::chrono::minutes(10);
  std::chrono::milliseconds max_lifetime = std::chrono::minutes(30);
};

class Pool : public std::enable_shared_from_this<Pool> {
 public:
  // Creates a missing file in WAL mode (an existing one keeps its journal mode) and opens the
  // first connection. The file and its -wal and -shm are its owner's alone: a missing one is
  // created so, one left wider is narrowed. Throws SqlError.
  static std::shared_ptr<Pool> open(const std::filesystem::path& file, PoolOptions options = {});

  // Hands a connection back to the pool when it goes out of scope.
  class Lease {
   public:
    Lease(std::shared_ptr<Pool> pool, std::unique_ptr<Connection> connection)
        : pool_(std::move(pool)), connection_(std::move(connection)) {}
    Lease(Lease&&) = default;
    ~Lease();
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }

   private:
    std::shared_ptr<Pool> pool_;
    std::unique_ptr<Connection> connection_;
  };

  // The most recently returned free connection, or a new one while under the limit; waits for one
  // up to the acquire timeout. Throws SqlError.
  Lease acquire();
  // Closes the free connections past the idle or the age limit.
  void reap();
  // Closes the free connections now and every other one as it comes back. None of them copies the
  // journal into the database file; once the last has closed, a connection of its own that reads
  // the journal anew does.
  void close();
  std::size_t open_connections() const;

 private:
  Pool(std::filesystem::path file, PoolOptions options, std::shared_ptr<JournalWatch> watch)
      : file_(std::move(file)), options_(options), watch_(std::move(watch)) {}
  void give_back(std::unique_ptr<Connection> connection);
  bool expired(const Connection& connection, Connection::Clock::time_point now) const;
  void reap_locked(std::vector<std::unique_ptr<Connection>>& closing);

  std::filesystem::path file_;
  PoolOptions options_;
  std::shared_ptr<JournalWatch> watch_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;  // most recently returned at the back
  std::size_t open_ = 0;
  bool closed_ = false;
};

}  // namespace dorvel::plugins::sql
