#pragma once
// One SQLite connection of a pool, with its cache of prepared statements.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugins/sql/journal_watch.hpp"
#include "plugins/sql/sql_error.hpp"
#include "plugins/sql/statement_guard.hpp"

namespace dorvel::plugins::sql {

struct ExecuteResult {
  std::int64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

class Connection {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kStatementCacheSize = 100;

  // Foreign keys on, 5 s busy wait, the statement guard and the pool's journal watch in place.
  // Throws SqlError.
  static std::unique_ptr<Connection> open(const std::filesystem::path& file, std::shared_ptr<JournalWatch> watch);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Run every statement of `query`. A transaction still open at the end is rolled back and the call
  // fails, so that no write is acknowledged before it is committed. Throw SqlError.
  ExecuteResult execute(const std::string& query, const nlohmann::json& values);
  nlohmann::ordered_json select(const std::string& query, const nlohmann::json& values);
  void run_pragma(const char* sql);

  Clock::time_point created() const { return created_; }
  Clock::time_point last_used() const { return last_used_; }
  void touch() { last_used_ = Clock::now(); }

 private:
  Connection(sqlite3* db, std::shared_ptr<JournalWatch> watch) : db_(db), watch_(std::move(watch)) {}
  using Statements = std::vector<sqlite3_stmt*>;
  const Statements& prepared(const std::string& query);
  template <typename Run>
  auto own_transaction(Run run) -> decltype(run());
  bool roll_back_open_transaction();
  // The last error, with the guard's reason when it refused the statement; the journal's change
  // when that is why.
  SqlError failure();
  void refuse_once_journal_changed() const;

  sqlite3* db_;
  std::shared_ptr<JournalWatch> watch_;
  StatementGuard guard_;
  // Least recently used at the back.
  std::list<std::pair<std::string, Statements>> cache_;
  std::unordered_map<std::string, decltype(cache_)::iterator> index_;
  Clock::time_point created_ = Clock::now();
  Clock::time_point last_used_ = created_;
};

}  // namespace dorvel::plugins::sql
