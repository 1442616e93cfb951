/*
 * Turns a database url into a file path in the configuration directory. The text after the first
 * colon is the name, and the part before it goes unchecked. The name must be relative, end in a
 * file name and hold no ".." component, so "sqlite:" or "sqlite:/x.db" throws.
 */
#include "plugins/sql/database_url.hpp"

#include "plugins/sql/sql_error.hpp"

namespace dorvel::plugins::sql {

std::filesystem::path database_file(const std::string& url, const std::filesystem::path& config_dir) {
  auto colon = url.find(':');
  if (colon == std::string::npos) throw SqlError("invalid database url: " + url);
  std::filesystem::path name(url.substr(colon + 1));
  bool escapes = name.empty() || name.is_absolute() || !name.has_filename();
  for (const auto& part : name)
    if (part == "..") escapes = true;
  if (escapes) throw SqlError("database url must name a file in the configuration directory: " + url);
  return config_dir / name;
}

}  // namespace dorvel::plugins::sql
