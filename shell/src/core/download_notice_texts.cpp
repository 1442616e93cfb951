/*
 * Chooses the wording of the download notice. stored_language opens the application's SQLite
 * database read-only and reads the "language" row of the settings table. It returns an empty
 * string on any failure. download_notice_texts returns the English texts for a language beginning
 * with "en", and the Albanian texts for anything else, the empty string included.
 */
#include "core/download_notice_texts.hpp"

#include <sqlite3.h>

namespace dorvel::core {

namespace {

constexpr DownloadNoticeTexts kAlbanian{"U ruajt: ", "Shkarkimi dështoi: ", "Nuk u hap: ", "_Hap",
                                        "Shfaq në _dosje"};
constexpr DownloadNoticeTexts kEnglish{"Saved: ", "Download failed: ", "Could not open: ", "_Open",
                                       "Show in _folder"};

std::string read_language(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  std::string language;
  // Only the first row is read. A failed prepare, or no row, leaves the language empty;
  // sqlite3_finalize accepts the null statement left by a failed prepare.
  if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'language'", -1, &statement,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement, 0))
      language = reinterpret_cast<const char*>(text);
  }
  sqlite3_finalize(statement);
  return language;
}

}  // namespace

const DownloadNoticeTexts& download_notice_texts(std::string_view language) {
  // The test is case-sensitive: "en" and "en-GB" select English, "EN" does not.
  return language.starts_with("en") ? kEnglish : kAlbanian;
}

std::string stored_language(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  // Read-only and without waiting: a database being written keeps the default texts.
  const int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // sqlite3_close still runs after a failed open because SQLite may hand back a handle even then,
  // and closing a null handle does nothing.
  std::string language = rc == SQLITE_OK ? read_language(db) : "";
  sqlite3_close(db);
  return language;
}

}  // namespace dorvel::core
