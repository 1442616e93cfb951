/*
 * Tests reading the stored interface language from the app's SQLite settings table, and choosing
 * the download notice's texts by that language, with English only for "en".
 */
#include "core/download_notice_texts.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;
using dorvel::core::download_notice_texts;
using dorvel::core::stored_language;

namespace {

// Creates a fresh SQLite file named after the process id, runs the given SQL in it and returns its
// path; return codes are ignored, so the assertions on stored_language are the only check.
fs::path database_with(const char* sql) {
  const fs::path file = fs::temp_directory_path() / ("dorvel-lang-" + std::to_string(::getpid()) + ".db");
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return file;
}

}  // namespace

TEST(StoredLanguage, ReadsTheSettingOrAnswersEmpty) {
  const char* table = "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
  // The language comes from the 'language' row of settings; a missing row and a missing table both
  // give "".
  const std::pair<std::string, std::string> cases[] = {
      {std::string(table) + "INSERT INTO settings VALUES ('device_id', 'x'), ('language', 'en');", "en"},
      {std::string(table) + "INSERT INTO settings VALUES ('device_id', 'x');", ""},
      {"CREATE TABLE other (a);", ""},
  };
  for (const auto& [sql, language] : cases) {
    const fs::path db = database_with(sql.c_str());
    EXPECT_EQ(stored_language(db), language) << sql;
    fs::remove(db);
  }
  // A database in a missing folder also gives "", and reading it must not create that folder.
  EXPECT_EQ(stored_language(fs::temp_directory_path() / "dorvel-no-such-dir" / "patients.db"), "");
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "dorvel-no-such-dir"));
}

TEST(DownloadNoticeTexts, EnglishOnlyWhenTheScreensAreEnglish) {
  EXPECT_EQ(download_notice_texts("en").open, "_Open");
  EXPECT_EQ(download_notice_texts("sq").open, "_Hap");
  // An empty language falls back to the same non-English texts as "sq".
  EXPECT_EQ(download_notice_texts("").saved, "U ruajt: ");
}
