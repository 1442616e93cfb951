#pragma once
// The words of the notice that tells where a download went, in the screens' language.
#include <filesystem>
#include <string>
#include <string_view>

namespace dorvel::core {

struct DownloadNoticeTexts {
  std::string_view saved;        // before the file's name
  std::string_view failed;       // before the name of a download that failed
  std::string_view open_failed;  // before the name of a file no application would open
  std::string_view open;         // button labels; "_" marks the Alt key
  std::string_view show_in_folder;
};

// English when the screens are in English, else Albanian, their first language.
const DownloadNoticeTexts& download_notice_texts(std::string_view language);

// The language the user picked in the settings, as stored in the application's database; empty
// when there is no database, no such setting or the database cannot be read at once.
std::string stored_language(const std::filesystem::path& database);

}  // namespace dorvel::core
