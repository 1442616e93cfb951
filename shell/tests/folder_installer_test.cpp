#include "plugins/updater/folder_installer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>

#include "plugins/updater/update_archive.hpp"
#include "support/minisign_key.hpp"
#include "support/tar_gz.hpp"

namespace {

namespace fs = std::filesystem;
using dorvel::plugins::updater::FolderMover;
using dorvel::plugins::updater::install_update;
using dorvel::plugins::updater::InstallError;
using dorvel::plugins::updater::make_rename_mover;
using dorvel::testing::read_file;
using dorvel::testing::tar_gz;
using dorvel::testing::TarEntry;

// Renames, except for the moves it is told to refuse (counted from 1).
class FailingMover final : public FolderMover {
 public:
  explicit FailingMover(std::vector<int> refused) : refused_(std::move(refused)) {}
  void move(const fs::path& from, const fs::path& to) override {
    ++calls_;
    if (std::find(refused_.begin(), refused_.end(), calls_) != refused_.end())
      throw std::runtime_error("refused");
    fs::rename(from, to);
  }

 private:
  std::vector<int> refused_;
  int calls_ = 0;
};

class FolderInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dorvel-install-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // The sandbox sits one level down so that an entry escaping the parent stays visible to us.
    outer_ = pattern;
    root_ = outer_ / "apps";
    install_ = root_ / "dorvel";
    fs::create_directories(install_ / "lib");
    std::ofstream(install_ / "dorvel") << "old";
    std::ofstream(install_ / "lib" / "data.txt") << "old data";
    fs::last_write_time(install_, fs::file_time_type::clock::now() - std::chrono::hours(48));
  }
  void TearDown() override { fs::remove_all(outer_); }

  std::vector<std::string> names_in(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  void expect_untouched() const {
    EXPECT_EQ(read_file(install_ / "dorvel"), "old");
    EXPECT_EQ(read_file(install_ / "lib" / "data.txt"), "old data");
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});  // no temporary folder left
    EXPECT_EQ(names_in(outer_), std::vector<std::string>{"apps"});
  }

  // Links that stay inside, some through one another.
  static std::string new_app() {
    return tar_gz({{TarEntry::folder, "dorvel/"},
                   {TarEntry::file, "dorvel/dorvel", "new"},
                   {TarEntry::folder, "dorvel/share/"},
                   {TarEntry::file, "dorvel/share/icon.svg", "<svg/>"},
                   {TarEntry::folder, "dorvel/lib/"},
                   {TarEntry::file, "dorvel/lib/libx.so.1", "library"},
                   {TarEntry::symlink, "dorvel/lib/libx.so", "libx.so.1"},
                   {TarEntry::symlink, "dorvel/lib/share", "../share"},
                   {TarEntry::symlink, "dorvel/current-icon", "lib/share/icon.svg"},
                   {TarEntry::symlink, "dorvel/here", "."},
                   {TarEntry::hardlink, "dorvel/dorvel-again", "dorvel/dorvel"}});
  }

  fs::path outer_, root_, install_;
};

TEST_F(FolderInstaller, ReplacesTheInstallFolder) {
  const auto before = fs::last_write_time(install_);
  install_update(new_app(), install_, *make_rename_mover());
  EXPECT_EQ(read_file(install_ / "dorvel"), "new");
  EXPECT_EQ(read_file(install_ / "current-icon"), "<svg/>");
  EXPECT_EQ(read_file(install_ / "lib" / "libx.so"), "library");
  EXPECT_EQ(read_file(install_ / "here" / "dorvel-again"), "new");
  EXPECT_FALSE(fs::exists(install_ / "lib" / "data.txt"));
  EXPECT_GT(fs::last_write_time(install_), before);
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});
}

// The installed program's folder is the one it runs from: an update replaces it whole, its
// web-process folder included, and leaves the rest of the prefix as it was.
TEST_F(FolderInstaller, ReplacesAFolderLaidOutByCmakeInstall) {
  const fs::path prefix = outer_ / "prefix";
  const std::string install = std::string(DORVEL_CMAKE_COMMAND) + " --install '" + DORVEL_BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const fs::path app = prefix / "lib" / "dorvel";
  const fs::path link = fs::path("web-process") / "libdorvel-web-process.so";
  ASSERT_TRUE(fs::is_regular_file(app / "dorvel"));
  ASSERT_TRUE(fs::is_regular_file(app / link));
  install_update(tar_gz({{TarEntry::folder, "dorvel/"},
                         {TarEntry::file, "dorvel/dorvel", "new"},
                         {TarEntry::folder, "dorvel/web-process/"},
                         {TarEntry::file, "dorvel/web-process/libdorvel-web-process.so", "new link"}}),
                 app, *make_rename_mover());
  EXPECT_EQ(read_file(app / "dorvel"), "new");
  EXPECT_EQ(read_file(app / link), "new link");
  EXPECT_EQ(names_in(prefix / "lib"), std::vector<std::string>{"dorvel"});
  EXPECT_TRUE(fs::exists(prefix / "share" / "applications" / "com.maelwick.dorvel.desktop"));
}

TEST_F(FolderInstaller, RefusesAnUnsafeArchiveBeforeAnythingMoves) {
  const TarEntry top{TarEntry::folder, "dorvel/"};
  const TarEntry safe{TarEntry::file, "dorvel/dorvel", "new"};
  const std::vector<std::pair<const char*, std::vector<TarEntry>>> cases = {
      {"a .. entry", {top, safe, {TarEntry::file, "../evil", "x"}}},
      {"a .. inside the path", {top, safe, {TarEntry::file, "dorvel/../../evil", "x"}}},
      {"an absolute path", {top, safe, {TarEntry::file, (outer_ / "evil").string(), "x"}}},
      {"a link pointing out", {top, safe, {TarEntry::symlink, "dorvel/link", "../../evil"}}},
      {"an absolute link", {top, safe, {TarEntry::symlink, "dorvel/link", outer_.string()}}},
      {"a hard link out", {top, safe, {TarEntry::hardlink, "dorvel/link", "../evil"}}},
      {"a link to the folder that holds the app",
       {top, safe, {TarEntry::symlink, "dorvel/up", ".."}}},
      {"a link out and back in",
       {top, safe, {TarEntry::symlink, "dorvel/self", "../dorvel/dorvel"}}},
      {"a link beside the app folder", {top, safe, {TarEntry::symlink, "other", "dorvel"}}},
      {"entries written through a link",
       {top,
        {TarEntry::symlink, "dorvel/up", ".."},
        {TarEntry::symlink, "dorvel/up/up2", ".."},
        {TarEntry::file, "dorvel/up/up2/evil", "x"}}},
      // Each link's own text stays inside; through one another they lead out.
      {"a chain of links",
       {top,
        {TarEntry::symlink, "dorvel/here", "."},
        {TarEntry::symlink, "dorvel/up", "here/.."},
        {TarEntry::symlink, "dorvel/keep.txt", "up/../victim/keep.txt"}}},
      {"a chain whose links come in reverse order",
       {top,
        {TarEntry::symlink, "dorvel/keep.txt", "up/../victim/keep.txt"},
        {TarEntry::symlink, "dorvel/up", "here/.."},
        {TarEntry::symlink, "dorvel/here", "."}}},
      {"a link through a link to a folder",
       {top,
        {TarEntry::folder, "dorvel/lib/"},
        {TarEntry::folder, "dorvel/lib/x/"},
        {TarEntry::folder, "dorvel/share/"},
        {TarEntry::symlink, "dorvel/share/deep", "../lib/x"},
        {TarEntry::symlink, "dorvel/out", "share/deep/../../.."}}},
      {"a hard link through links that lead out together",
       {top, safe,
        {TarEntry::symlink, "dorvel/up", "here/.."},
        {TarEntry::symlink, "dorvel/here", "."},
        {TarEntry::hardlink, "dorvel/copy", "dorvel/up/dorvel/dorvel"}}},
      {"links that lead nowhere but to one another",
       {top, {TarEntry::symlink, "dorvel/a", "b"}, {TarEntry::symlink, "dorvel/b", "a"}}},
  };
  for (const auto& [what, entries] : cases) {
    try {
      install_update(tar_gz(entries), install_, *make_rename_mover());
      ADD_FAILURE() << what << " was installed";
    } catch (const InstallError& e) {
      // Refused by the check itself, not by a write that failed half-way.
      EXPECT_EQ(std::string(e.what()).rfind("The update archive holds an unsafe entry: ", 0), 0u)
          << what << ": " << e.what();
    }
    expect_untouched();
    EXPECT_FALSE(fs::exists(outer_ / "evil")) << what;
  }
}

TEST_F(FolderInstaller, RefusesAnArchiveWithoutOneAppFolder) {
  for (const auto& archive : {tar_gz({{TarEntry::file, "dorvel", "new"}}),
                              tar_gz({{TarEntry::folder, "a/"}, {TarEntry::folder, "b/"}}),
                              std::string("not an archive")}) {
    EXPECT_THROW(install_update(archive, install_, *make_rename_mover()), InstallError);
    expect_untouched();
  }
}

TEST_F(FolderInstaller, AFailedMoveLeavesTheInstalledAppInPlace) {
  for (int refused : {1, 2}) {  // moving the old one aside, moving the new one in
    FailingMover mover({refused});
    try {
      install_update(new_app(), install_, mover);
      ADD_FAILURE() << "the install went through";
    } catch (const InstallError& e) {
      EXPECT_STREQ(e.what(), "Failed to move the new app into place");
    }
    expect_untouched();
  }
}

TEST_F(FolderInstaller, KeepsTheOldAppWhenItCannotBeMovedBack) {
  FailingMover mover({2, 3});
  try {
    install_update(new_app(), install_, mover);
    ADD_FAILURE() << "the install went through";
  } catch (const InstallError& e) {
    const std::string text = e.what();
    ASSERT_EQ(
        text.rfind("Failed to move the new app into place; the installed version is kept in ", 0),
        0u);
    const fs::path kept = text.substr(text.rfind(' ') + 1);
    EXPECT_EQ(read_file(kept / "dorvel" / "dorvel"), "old");
  }
}

}  // namespace
