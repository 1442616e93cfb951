#include "plugins/sql/statement_guard.hpp"

#include <strings.h>

#include <utility>

#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins::sql {

namespace {

void configure(sqlite3* db, int option, int value) {
  if (sqlite3_db_config(db, option, value, nullptr) != SQLITE_OK) throw database_error(db);
}

}  // namespace

void StatementGuard::install(sqlite3* db) {
  configure(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0);
  configure(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
  configure(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
  configure(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
  // The switch above leaves the tokenizer's pointer form open to a bound argument.
  if (sqlite3_set_authorizer(db, &StatementGuard::authorize, this) != SQLITE_OK) throw database_error(db);
}

std::string StatementGuard::take_refusal() { return std::exchange(refusal_, {}); }

int StatementGuard::authorize(void* self, int action, const char* arg1, const char* arg2, const char*,
                              const char*) {
  // SQLite names the function in its own message.
  if (action == SQLITE_FUNCTION && arg2 && ::strcasecmp(arg2, "fts3_tokenizer") == 0) return SQLITE_DENY;
  // VACUUM INTO attaches its target too. A plain VACUUM attaches SQLite's own nameless
  // temporary database, which writes nothing anywhere else.
  if (action == SQLITE_ATTACH && !(arg1 && *arg1 == '\0')) {
    static_cast<StatementGuard*>(self)->refusal_ = "attaching a database or vacuuming into a file is refused";
    return SQLITE_DENY;
  }
  return SQLITE_OK;
}

}  // namespace dorvel::plugins::sql
