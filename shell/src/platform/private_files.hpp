#pragma once
// The practice's records are for the account that runs the application alone: the configuration
// directory and the database files, the download folder the shell makes and the files it saves
// there, and the temporary folder of the print pages. Those an older version left wider are
// narrowed.
#include <filesystem>
#include <system_error>

namespace dorvel::platform {

// Creates `dir` with mode 0700 when it is missing; its missing parents get the usual modes.
void create_private_dir(const std::filesystem::path& dir, std::error_code& ec);

// Creates `file` empty with mode 0600 when it is missing. Where it cannot, SQLite's own opening
// of the file reports why.
void create_private_file(const std::filesystem::path& file);

// Takes every right of group and others from `path` when it has any. A missing path is left
// alone, and so is one whose file system keeps no modes: the records must still open there.
void narrow_to_owner(const std::filesystem::path& path);

enum class PrivateDir { own, parent_missing, not_own };

// Whether `dir` is a directory of this account's own that no other may enter: made so when
// missing, narrowed when wider. `parent_missing` when the folder that should hold it does not
// exist; a link, a directory of another account, or one that cannot be made is `not_own`.
PrivateDir own_private_dir(const std::filesystem::path& dir);

// A new directory of mode 0700 named `pattern` with its last six "X" made unique; empty when
// none can be made.
std::filesystem::path new_private_dir(const std::filesystem::path& pattern);

}  // namespace dorvel::platform
