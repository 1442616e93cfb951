#pragma once
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace dorvel::plugins::sql {

// Its text is the failure the page receives.
class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "error returned from database: (code: <extended code>) <message>" for the connection's last error.
inline SqlError database_error(sqlite3* db) {
  return SqlError("error returned from database: (code: " +
                  std::to_string(sqlite3_extended_errcode(db)) + ") " + sqlite3_errmsg(db));
}

}  // namespace dorvel::plugins::sql
