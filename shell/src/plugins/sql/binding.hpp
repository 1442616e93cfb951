#pragma once
// Binds the page's JSON values to the `$n` placeholders of one statement.
#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace dorvel::plugins::sql {

// `$n` takes values[n-1] (NULL beyond the array), repeats share it; `?` and `?n` count as
// positions. Every number binds as REAL, booleans, arrays and objects as their JSON text.
// Throws SqlError for a placeholder whose name is not a number.
void bind_values(sqlite3_stmt* statement, const nlohmann::json& values);

}  // namespace dorvel::plugins::sql
