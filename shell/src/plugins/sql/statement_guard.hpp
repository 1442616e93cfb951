#pragma once
// What a statement from the page may not do: load native code through the tokenizer function,
// or write a database file outside the configuration folder.
#include <sqlite3.h>

#include <string>

namespace dorvel::plugins::sql {

class StatementGuard {
 public:
  // SQLite's own hardening switches and an authorizer; the guard must outlive `db`'s use.
  void install(sqlite3* db);
  // Why the authorizer last refused, then forgets it; empty when it refused nothing.
  std::string take_refusal();

 private:
  static int authorize(void* self, int action, const char* arg1, const char* arg2, const char*, const char*);

  std::string refusal_;
};

}  // namespace dorvel::plugins::sql
