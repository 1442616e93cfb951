/*
 * Wraps one SQLite handle. open configures it and installs the statement guard and journal watch.
 * execute and select run a query's statements from an LRU cache, each call inside own_transaction,
 * which rolls back any transaction a call leaves open. step binds and runs each statement, and its
 * ResetOnExit makes the statement reusable even after a throw. Errors go through failure, which
 * puts the journal watch's verdict first and adds the guard's refusal reason.
 */
#include "plugins/sql/connection.hpp"

#include "plugins/sql/binding.hpp"
#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins::sql {

namespace {

void finalize_all(const std::vector<sqlite3_stmt*>& statements) {
  for (auto* statement : statements) sqlite3_finalize(statement);
}

// Resets the statement whatever way the run leaves it.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    // The statement returns to the cache, so resetting and clearing keep one call's state and
    // values from reaching the next.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

nlohmann::ordered_json column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      // Integers come back as 64-bit values, although every number is bound as a double.
      return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
      // The length comes from the byte count, so a NUL inside the text does not cut it short.
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB: {
      auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
      auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      auto array = nlohmann::ordered_json::array();
      // A blob becomes an array of byte values: x'0aff' gives [10, 255].
      for (std::size_t i = 0; i < size; ++i) array.push_back(bytes[i]);
      return array;
    }
    default:
      return nullptr;
  }
}

// Binds, runs to the end handing each row over, and leaves the statement reset for its next use.
template <typename OnRow, typename Fail>
void step(sqlite3_stmt* statement, const nlohmann::json& values, OnRow on_row, Fail fail) {
  ResetOnExit reset{statement};
  bind_values(statement, values);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) on_row(statement);
  // fail builds the error only here, so the guard's refusal is taken once the step has failed.
  if (rc != SQLITE_DONE) throw fail();
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& file, std::shared_ptr<JournalWatch> watch) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves the handle without locks of its own, so one thread at a time may use a
  // connection.
  int rc = sqlite3_open_v2(file.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // When no handle could be made, db is null and the message comes from the code alone;
    // sqlite3_close accepts null either way.
    auto error = db ? database_error(db)
                    : SqlError("error returned from database: (code: " + std::to_string(rc) + ") " +
                               sqlite3_errstr(rc));
    sqlite3_close(db);
    throw error;
  }
  sqlite3_extended_result_codes(db, 1);
  // Once the Connection owns the handle, a throw later in set-up closes it through the destructor.
  std::unique_ptr<Connection> connection(new Connection(db, std::move(watch)));
  sqlite3_busy_timeout(db, 5000);
  connection->guard_.install(db);
  connection->watch_->attach(db);
  connection->run_pragma("PRAGMA foreign_keys = ON");
  return connection;
}

Connection::~Connection() {
  // Cached statements are finalized before the handle closes.
  for (auto& [query, statements] : cache_) finalize_all(statements);
  sqlite3_close(db_);
}

void Connection::run_pragma(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw database_error(db_);
}

SqlError Connection::failure() {
  // A changed journal is reported as that, in place of SQLite's own error.
  if (watch_->changed()) return SqlError(kJournalChanged);
  auto error = database_error(db_);
  auto refusal = guard_.take_refusal();
  // The refusal text is appended after a colon; an empty refusal leaves the database error as it
  // is.
  return refusal.empty() ? error : SqlError(error.what() + (": " + refusal));
}

const Connection::Statements& Connection::prepared(const std::string& query) {
  if (auto hit = index_.find(query); hit != index_.end()) {
    // A hit moves to the front, so the back holds the least recently used entry for eviction.
    cache_.splice(cache_.begin(), cache_, hit->second);
    return hit->second->second;
  }
  // SQLite ends the text at a NUL, so the rest would never be read.
  if (query.find('\0') != std::string::npos) throw SqlError("the statement text holds a NUL character");
  Statements statements;
  const char* rest = query.c_str();
  const char* end = rest + query.size();
  // One query may hold several statements; each prepare returns the tail where the next begins, so
  // "SELECT 1; SELECT 2" yields two.
  while (rest < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, rest, static_cast<int>(end - rest), SQLITE_PREPARE_PERSISTENT,
                           &statement, &tail) != SQLITE_OK) {
      // The error is built before finalizing, so its message is the prepare's.
      auto error = failure();
      finalize_all(statements);
      throw error;
    }
    if (statement) statements.push_back(statement);  // null for white space or a comment
    // A tail that does not advance would loop forever.
    if (tail <= rest) {
      finalize_all(statements);
      throw SqlError("the statement text could not be read to its end");
    }
    rest = tail;
  }
  // Eviction finalizes the oldest entry's statements, so at most kStatementCacheSize queries stay
  // prepared.
  if (cache_.size() >= kStatementCacheSize) {
    finalize_all(cache_.back().second);
    index_.erase(cache_.back().first);
    cache_.pop_back();
  }
  cache_.emplace_front(query, std::move(statements));
  index_[query] = cache_.begin();
  return cache_.front().second;
}

template <typename Run>
auto Connection::own_transaction(Run run) -> decltype(run()) {
  decltype(run()) result;
  try {
    result = run();
  } catch (...) {
    // Any throw rolls back what the call began, then rethrows the same error.
    roll_back_open_transaction();
    throw;
  }
  // A call that returns with a transaction still open, as after a lone BEGIN, is rolled back and
  // fails.
  if (roll_back_open_transaction())
    throw SqlError("a transaction was left open at the end of the call and was rolled back: every call "
                   "is its own transaction");
  return result;
}

bool Connection::roll_back_open_transaction() {
  // Autocommit on means no transaction is open.
  if (sqlite3_get_autocommit(db_)) return false;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return true;
}

void Connection::refuse_once_journal_changed() const {
  if (watch_->damaged()) throw SqlError(kJournalChanged);
}

ExecuteResult Connection::execute(const std::string& query, const nlohmann::json& values) {
  // Refuses at once when the journal watch reports damage.
  refuse_once_journal_changed();
  return own_transaction([&] {
    ExecuteResult result;
    for (auto* statement : prepared(query)) {
      // Comparing the connection's running total shows whether this statement changed rows.
      auto before = sqlite3_total_changes64(db_);
      step(statement, values, [](sqlite3_stmt*) {}, [this] { return failure(); });
      // sqlite3_changes keeps the last DML's count across other statements: count only what changed.
      if (sqlite3_total_changes64(db_) != before) result.rows_affected += sqlite3_changes64(db_);
    }
    // This is the connection's latest insert, which comes from an earlier call when this query
    // inserts nothing.
    result.last_insert_id = sqlite3_last_insert_rowid(db_);
    return result;
  });
}

nlohmann::ordered_json Connection::select(const std::string& query, const nlohmann::json& values) {
  refuse_once_journal_changed();
  auto rows = nlohmann::ordered_json::array();
  auto collect = [&rows](sqlite3_stmt* statement) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column)
      row[sqlite3_column_name(statement, column)] = column_value(statement, column);
    rows.push_back(std::move(row));
  };
  return own_transaction([&] {
    // Rows from every statement of the query go into one array.
    for (auto* statement : prepared(query)) step(statement, values, collect, [this] { return failure(); });
    return std::move(rows);
  });
}

}  // namespace dorvel::plugins::sql
