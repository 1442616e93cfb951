#pragma once
// The practice's records are for the account that runs the application alone: the configuration
// directory and the database files are made so, and those an older version left wider narrowed.
#include <filesystem>
#include <system_error>

namespace dorvel::plugins::sql {

// Creates `dir` with mode 0700 when it is missing; its missing parents get the usual modes.
void create_private_dir(const std::filesystem::path& dir, std::error_code& ec);

// Creates `file` empty with mode 0600 when it is missing. Where it cannot, SQLite's own opening
// of the file reports why.
void create_private_file(const std::filesystem::path& file);

// Takes every right of group and others from `path` when it has any. A missing path is left
// alone, and so is one whose file system keeps no modes: the records must still open there.
void narrow_to_owner(const std::filesystem::path& path);

}  // namespace dorvel::plugins::sql
