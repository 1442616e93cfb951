#pragma once
#include <filesystem>
#include <string>

namespace dorvel::plugins::sql {

// "sqlite:patients.db" → <config_dir>/patients.db. The name must stay inside the directory:
// an absolute path or a ".." component is refused. Throws SqlError.
std::filesystem::path database_file(const std::string& url, const std::filesystem::path& config_dir);

}  // namespace dorvel::plugins::sql
