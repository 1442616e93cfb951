/*
 * Tests the three steps that turn a suggested name into a saved file. safe_download_name cleans
 * the name and keeps it within one file name's length. unique_download_path picks a name not yet
 * taken in the folder. place_download moves a staged file there, readable by its owner only.
 */
#include "platform/download_name.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace dorvel::platform;

TEST(DownloadName, CleansTheSuggestedName) {
  // Separators become "_", leading dots are removed, and control characters (C0, DEL and C1) are
  // dropped while a no-break space stays. Outer spaces are trimmed, and an empty result falls back
  // to "download". For example, "../../etc/passwd" loses its leading "..", leaving
  // "/../etc/passwd", whose slashes then give "_.._etc_passwd".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"visit-Ana-2026-01-02.pdf", "visit-Ana-2026-01-02.pdf"},
      {"../../etc/passwd", "_.._etc_passwd"},
      {"/abs/path.csv", "_abs_path.csv"},
      {"dir\\file.txt", "dir_file.txt"},
      {".bashrc", "bashrc"},
      {"...", "download"},
      {"", "download"},
      {"a\nb\tc\x7f.pdf", "abc.pdf"},
      {"a\r\nb\x1b\x01" "c.pdf", "abc.pdf"},
      {"a\u0085b\u009fc\u00a0d.pdf", "abc\u00a0d.pdf"},
      {"  spaced name.pdf  ", "spaced name.pdf"},
      {"Përshëndetje.pdf", "Përshëndetje.pdf"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(safe_download_name(in), out) << in;
}

// Concatenates part the given number of times; used to build names of multi-byte characters.
std::string repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(DownloadName, ALongNameIsCutToOneFileNameAtACharacterBoundary) {
  // The limit is 255 bytes, and the stem is cut while the extension is kept: 300 a's + ".pdf"
  // become 251 + 4. "Ë" takes two bytes, so 127 of them plus "x" form a 255-byte stem with only
  // 251 bytes of room: 125 fit (250 bytes), while a 126th would need 252. Half a character is
  // never kept, so the second case stops at 254 bytes. When the extension itself is too long, as
  // in "a." + 300 b's, its tail is cut instead.
  const std::pair<std::string, std::string> cases[] = {
      {std::string(300, 'a') + ".pdf", std::string(251, 'a') + ".pdf"},
      {"visit-" + repeated("Ë", 130) + "-2026-01-02.pdf", "visit-" + repeated("Ë", 122) + ".pdf"},
      {repeated("Ë", 127) + "x.pdf", repeated("Ë", 125) + ".pdf"},
      {"a." + std::string(300, 'b'), "a." + std::string(253, 'b')},
      {std::string(255, 'a'), std::string(255, 'a')},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(safe_download_name(in), out) << in.size();
}

TEST(DownloadName, NeverOverwritesAnExistingFile) {
  // The process id keeps concurrent runs from sharing the folder, and any leftover from an earlier
  // run is removed first.
  const fs::path dir = fs::temp_directory_path() / ("dorvel-dl-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A free name comes back unchanged; each taken one gets " (n)" before its extension, counting up
  // from 1.
  EXPECT_EQ(unique_download_path(dir, "a.pdf"), dir / "a.pdf");
  std::ofstream(dir / "a.pdf") << 1;
  EXPECT_EQ(unique_download_path(dir, "a.pdf"), dir / "a (1).pdf");
  std::ofstream(dir / "a (1).pdf") << 1;
  EXPECT_EQ(unique_download_path(dir, "a.pdf"), dir / "a (2).pdf");
  std::ofstream(dir / "notes") << 1;
  EXPECT_EQ(unique_download_path(dir, "notes"), dir / "notes (1)");
  // A folder also makes a name taken, and ".x" is treated as its extension.
  fs::create_directories(dir / "folder.x");
  EXPECT_EQ(unique_download_path(dir, "folder.x"), dir / "folder (1).x");
  const std::string longest = std::string(251, 'a') + ".pdf";
  std::ofstream(dir / longest) << 1;
  // " (1)" adds 4 bytes to a 255-byte name, so the stem shrinks from 251 to 247 to stay within the
  // limit.
  EXPECT_EQ(unique_download_path(dir, longest), dir / (std::string(247, 'a') + " (1).pdf"));
  fs::remove_all(dir);
}

TEST(DownloadName, ACompleteDownloadIsPlacedAsItsOwnersAloneBesideTheOthers) {
  const fs::path dir = fs::temp_directory_path() / ("dorvel-place-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "staging");
  const auto staged = [&](const char* text) {
    const auto file = dir / "staging" / "download";
    std::ofstream(file) << text;
    // The staged file starts at 0644 so the test can see place_download narrow it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    return file;
  };
  std::error_code ec;
  const std::pair<const char*, const char*> cases[] = {{"first", "a.pdf"}, {"second", "a (1).pdf"}};
  for (auto [text, lands] : cases) {
    const auto file = staged(text);
    EXPECT_EQ(place_download(file, dir, "a.pdf", ec), dir / lands);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_FALSE(fs::exists(file));
    // Each placed file is 0600 with its content intact, and the staged file is gone; the second
    // lands beside the first as "a (1).pdf".
    EXPECT_EQ(fs::status(dir / lands).permissions() & fs::perms::mask, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(dir / lands);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  // A missing staged file gives an empty path and sets ec.
  EXPECT_TRUE(place_download(dir / "staging" / "missing", dir, "b.pdf", ec).empty());
  EXPECT_TRUE(ec);
  fs::remove_all(dir);
}
