/*
 * Binds a JSON array to a prepared statement. Each placeholder index is mapped to a 1-based array
 * position through its name, and the value at that position is bound according to its JSON type;
 * when the array is too short, NULL is bound.
 */
#include "plugins/sql/binding.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins::sql {

namespace {

// The 1-based position in `values` that the placeholder at `index` reads.
std::size_t value_position(sqlite3_stmt* statement, int index) {
  const char* raw = sqlite3_bind_parameter_name(statement, index);
  if (raw == nullptr) return static_cast<std::size_t>(index);  // a bare "?"
  std::string_view name(raw);
  // SQLite gives "?NNN" and bare "?" their own index, so "?3" reads values[2].
  if (name[0] == '?') return static_cast<std::size_t>(index);  // SQLite numbered it already
  std::size_t n = 0;
  auto digits = name.substr(1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Only "$" followed by a positive decimal number passes; ":a", "@a", "$x" and "$0" throw. "$12"
  // gives position 12 and reads values[11].
  if (name[0] != '$' || digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || n == 0)
    throw SqlError("invalid parameter name " + std::string(name) + ": placeholders are $1, $2, …");
  return n;
}

int bind_one(sqlite3_stmt* statement, int index, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return sqlite3_bind_null(statement, index);
    case nlohmann::json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return sqlite3_bind_double(statement, index, value.get<double>());
    default: {
      // Dumped compact; invalid UTF-8 inside is replaced rather than thrown on, so true binds as
      // the text "true".
      auto text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
}

}  // namespace

void bind_values(sqlite3_stmt* statement, const nlohmann::json& values) {
  const int count = sqlite3_bind_parameter_count(statement);
  for (int index = 1; index <= count; ++index) {
    auto position = value_position(statement, index);
    // Every index is bound on each call, so no value from an earlier run lingers; with two values,
    // "$3" binds NULL.
    int rc = position <= values.size() ? bind_one(statement, index, values[position - 1])
                                       : sqlite3_bind_null(statement, index);
    // The failing bind's SQLite error is thrown as the connection's error.
    if (rc != SQLITE_OK) throw database_error(sqlite3_db_handle(statement));
  }
}

}  // namespace dorvel::plugins::sql
