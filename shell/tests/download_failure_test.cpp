/*
 * Tests how a failed download is classed as a full disk or an unknown cause. The class comes
 * either from the space free in the target folder against the announced size, or from the error
 * code of a write. The tests also check how that class is put into the screens' language.
 */
#include "platform/download_failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using dorvel::platform::download_failure;
using dorvel::platform::DownloadFailure;
using dorvel::platform::failure_reason;
using dorvel::platform::shell_texts;

namespace {

// The web view reports a download it could not write as cancelled: what the folder's file system
// has free against what was announced tells a full disk.
TEST(DownloadFailure, AFullDiskIsWhatTheFolderHasNoRoomFor) {
  const auto folder = std::filesystem::temp_directory_path();
  const auto free = std::filesystem::space(folder).available;
  // Announcing one byte more than the file system reports as available is enough to count as no
  // room.
  EXPECT_EQ(download_failure(folder, free + 1), DownloadFailure::no_space);
  EXPECT_EQ(download_failure(folder, 1), DownloadFailure::unknown);
  EXPECT_EQ(download_failure(folder, std::nullopt), DownloadFailure::unknown);
  // When the space of the folder cannot be read, the answer is unknown rather than no_space, even
  // for a 1 GiB announcement.
  EXPECT_EQ(download_failure("/nonexistent/folder", 1u << 30), DownloadFailure::unknown);
}

TEST(DownloadFailure, TheErrorsOfAFullDiskOrQuota) {
  struct Case {
    std::error_code ec;
    DownloadFailure failure;
  } cases[] = {
      {std::error_code(ENOSPC, std::generic_category()), DownloadFailure::no_space},
      {std::error_code(ENOSPC, std::system_category()), DownloadFailure::no_space},
      {std::error_code(EDQUOT, std::system_category()), DownloadFailure::no_space},
      {std::error_code(EACCES, std::system_category()), DownloadFailure::unknown},
      {std::error_code(), DownloadFailure::unknown},
  };
  // ENOSPC counts in both the generic and system categories, and so does EDQUOT (quota exceeded);
  // any other code, and no error at all, is unknown.
  for (const auto& c : cases) EXPECT_EQ(download_failure(c.ec), c.failure) << c.ec.message();
}

TEST(DownloadFailure, TheReasonIsInTheScreensLanguage) {
  EXPECT_EQ(failure_reason(shell_texts("sq"), DownloadFailure::no_space), "Nuk ka vend të mjaftueshëm në disk.");
  EXPECT_EQ(failure_reason(shell_texts("en"), DownloadFailure::no_space), "There is not enough space on the disk.");
  // An unknown failure has no reason text, so there is nothing extra to show.
  EXPECT_EQ(failure_reason(shell_texts("en"), DownloadFailure::unknown), "");
}

}  // namespace
