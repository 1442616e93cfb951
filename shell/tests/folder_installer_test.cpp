/*
 * Tests install_update, which takes a gzip tar update archive, checks every entry and the version
 * file, and unpacks it beside the installed folder. It then syncs the unpacked folder to disk and
 * swaps it for the installed one through a FolderMover. The fixture builds a temporary sandbox
 * holding an old install. The movers here wrap or break the rename mover, either to record each
 * step or to make chosen moves fail. The tests check that a refused or failed install leaves the
 * old app and its parent exactly as they were, and that the program path is never empty during an
 * update.
 */
#include "plugins/updater/folder_installer.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "context/config.hpp"
#include "plugins/updater/update_archive.hpp"
#include "support/minisign_key.hpp"
#include "support/tar_gz.hpp"

namespace {

namespace fs = std::filesystem;
using dorvel::plugins::updater::FolderMover;
using dorvel::plugins::updater::install_update;
using dorvel::plugins::updater::InstallError;
using dorvel::plugins::updater::make_rename_mover;
using dorvel::plugins::updater::UpdateVersions;
using dorvel::testing::read_file;
using dorvel::testing::tar_gz;
using dorvel::testing::TarEntry;

// Offered 1.9.0 first and running 1.8.2 second, the same order the later calls pass as {offered,
// running}.
const UpdateVersions kVersions{*dorvel::context::SemVer::parse("1.9.0"),
                               *dorvel::context::SemVer::parse("1.8.2")};

// Renames, except for the moves it is told to refuse (counted from 1).
class FailingMover final : public FolderMover {
 public:
  explicit FailingMover(std::vector<int> refused) : refused_(std::move(refused)) {}
  // calls_ is counted before the check, so refusing {2} lets the first move through and throws on
  // the second; a refused move changes nothing on disk.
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

// Does what the real mover does and writes down each step, the paths below `root` and the
// unpacked folder's random name as "new".
class RecordingMover final : public FolderMover {
 public:
  explicit RecordingMover(fs::path root) : root_(std::move(root)) {}
  // Each step is logged before it is forwarded, so a step that throws is still recorded.
  void move(const fs::path& from, const fs::path& to) override {
    steps.push_back("move " + name(from));
    real_->move(from, to);
  }
  bool exchange(const fs::path& a, const fs::path& b) override {
    steps.push_back("exchange " + name(a) + " " + name(b));
    return real_->exchange(a, b);
  }
  void sync(const fs::path& path) override {
    steps.push_back("sync " + name(path));
    real_->sync(path);
  }

  std::vector<std::string> steps;

 private:
  // Paths are written relative to root_. The unpacked folder's ".dorvel.new-" prefix (12
  // characters) plus 6 random characters, 18 in all, becomes "new". So ".dorvel.new-a1b2c3/dorvel"
  // reads "new/dorvel", and root_ itself reads ".".
  std::string name(const fs::path& path) const {
    std::string relative = path.lexically_relative(root_).generic_string();
    if (relative.rfind(".dorvel.new-", 0) == 0) relative = "new" + relative.substr(18);
    return relative;
  }
  fs::path root_;
  // The rename mover is held by shared_ptr for as long as the recorder lives.
  std::shared_ptr<FolderMover> real_ = make_rename_mover();
};

class FolderInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dorvel-install-XXXXXX").string();
    // mkdtemp fills in the X's in pattern's own buffer, which then names the new folder.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // The sandbox sits one level down so that an entry escaping the parent stays visible to us.
    outer_ = pattern;
    root_ = outer_ / "apps";
    install_ = root_ / "dorvel";
    fs::create_directories(install_ / "lib");
    std::ofstream(install_ / "dorvel") << "old";
    std::ofstream(install_ / "lib" / "data.txt") << "old data";
    // Backdating the folder by two days lets a test see its modification time move forward after
    // an install.
    fs::last_write_time(install_, fs::file_time_type::clock::now() - std::chrono::hours(48));
  }
  void TearDown() override { fs::remove_all(outer_); }

  // Installs `archive` as version 1.9.0 over the running 1.8.2.
  void install(const std::string& archive, FolderMover& mover) const {
    // Every install rewrites the same archive path, truncating the previous archive.
    const fs::path file = outer_ / "update.tar.gz";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << archive;
    install_update(file, install_, kVersions, mover);
  }
  // The temporary mover from make_rename_mover lives until the end of this full expression, so the
  // reference stays valid throughout the install.
  void install(const std::string& archive) const { install(archive, *make_rename_mover()); }

  // Sorted so that comparisons do not depend on directory iteration order.
  std::vector<std::string> names_in(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  void expect_untouched() const {
    EXPECT_EQ(read_file(install_ / "dorvel"), "old");
    EXPECT_EQ(read_file(install_ / "lib" / "data.txt"), "old data");
    // root_ holding only "dorvel" shows that no unpacked or set-aside folder is left beside it.
    EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});  // no temporary folder left
    // outer_ holding only "apps" and the archive shows that no entry escaped above root_.
    EXPECT_EQ(names_in(outer_), (std::vector<std::string>{"apps", "update.tar.gz"}));
  }

  // Links that stay inside, some through one another.
  static std::string new_app() {
    // Four regular files, one hard link to the program, three folders and four symbolic links.
    // "here" points at its own folder, and "current-icon" resolves through the "lib/share" link.
    return tar_gz({{TarEntry::folder, "dorvel/"},
                   {TarEntry::file, "dorvel/dorvel", "new"},
                   {TarEntry::file, "dorvel/version", "1.9.0\n"},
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
  // Taken before the install, to compare against the time of the replacing folder.
  const auto before = fs::last_write_time(install_);
  install(new_app());
  EXPECT_EQ(read_file(install_ / "dorvel"), "new");
  // Reading through the links proves they were recreated and resolve inside the new folder:
  // current-icon goes via lib/share to share/icon.svg, and here/dorvel-again goes via "." to the
  // hard link.
  EXPECT_EQ(read_file(install_ / "current-icon"), "<svg/>");
  EXPECT_EQ(read_file(install_ / "lib" / "libx.so"), "library");
  EXPECT_EQ(read_file(install_ / "here" / "dorvel-again"), "new");
  // A file only the old version had is gone, so the folder was replaced, not merged.
  EXPECT_FALSE(fs::exists(install_ / "lib" / "data.txt"));
  EXPECT_GT(fs::last_write_time(install_), before);
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});
}

// The installed program's folder is the one it runs from: an update replaces it whole, its
// web-process folder included, and leaves the rest of the prefix as it was.
TEST_F(FolderInstaller, ReplacesAFolderLaidOutByCmakeInstall) {
  const fs::path prefix = outer_ / "prefix";
  // Runs the project's own cmake install into a fresh prefix; the cmake path and build directory
  // come from compile definitions.
  const std::string install = std::string(DORVEL_CMAKE_COMMAND) + " --install '" + DORVEL_BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const fs::path app = prefix / "lib" / "dorvel";
  const fs::path link = fs::path("web-process") / "libdorvel-web-process.so";
  ASSERT_TRUE(fs::is_regular_file(app / "dorvel"));
  ASSERT_TRUE(fs::is_regular_file(app / link));
  // The installed version file holds the package version followed by a newline.
  EXPECT_EQ(read_file(app / "version"), dorvel::context::make_package_info().version.to_string() + "\n");
  const fs::path file = outer_ / "update.tar.gz";
  std::ofstream(file, std::ios::binary)
      << tar_gz({{TarEntry::folder, "dorvel/"},
                 {TarEntry::file, "dorvel/dorvel", "new"},
                 {TarEntry::file, "dorvel/version", "1.9.0\n"},
                 {TarEntry::folder, "dorvel/web-process/"},
                 {TarEntry::file, "dorvel/web-process/libdorvel-web-process.so", "new link"}});
  install_update(file, app, kVersions, *make_rename_mover());
  EXPECT_EQ(read_file(app / "dorvel"), "new");
  EXPECT_EQ(read_file(app / link), "new link");
  // Only the app folder under lib is replaced; the desktop entry under share stays.
  EXPECT_EQ(names_in(prefix / "lib"), std::vector<std::string>{"dorvel"});
  EXPECT_TRUE(fs::exists(prefix / "share" / "applications" / "com.maelwick.dorvel.desktop"));
}

// What a release publishes: the archive the build packs names its own version, and installs.
TEST_F(FolderInstaller, InstallsTheUpdateArchiveTheBuildPacks) {
  const std::string pack = std::string(DORVEL_CMAKE_COMMAND) + " --build '" + DORVEL_BUILD_DIR +
                           "' --target dorvel_update_archive >/dev/null";
  // Builds the release archive target first, and the test then installs exactly the file it
  // produced.
  ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
  const auto built = dorvel::context::make_package_info().version;
  // The running version is set to 0.0.1 so that the built version is newer and the archive is
  // accepted.
  install_update(DORVEL_UPDATE_ARCHIVE, install_, {built, *dorvel::context::SemVer::parse("0.0.1")},
                 *make_rename_mover());
  EXPECT_EQ(read_file(install_ / "version"), built.to_string() + "\n");
  EXPECT_TRUE(fs::is_regular_file(install_ / "web-process" / "libdorvel-web-process.so"));
  // The owner's executable bit survives unpacking.
  EXPECT_EQ(fs::status(install_ / "dorvel").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST_F(FolderInstaller, RefusesAnUnsafeArchiveBeforeAnythingMoves) {
  const TarEntry top{TarEntry::folder, "dorvel/"};
  const TarEntry safe{TarEntry::file, "dorvel/dorvel", "new"};
  // Each case pairs a description with archive entries under a valid top folder. Each adds one
  // entry, or a set of links, that reaches outside "dorvel/". Some do so directly, some through
  // "..", some by an absolute path, and some only once links are followed through one another,
  // whatever their order.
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
  // The structured binding copies each pair, so the version file appended below does not
  // accumulate across cases.
  for (auto [what, entries] : cases) {
    entries.push_back({TarEntry::file, "dorvel/version", "1.9.0"});  // refused for the entry alone
    try {
      install(tar_gz(entries));
      // Reaching this line means nothing was thrown, which fails the case.
      ADD_FAILURE() << what << " was installed";
    } catch (const InstallError& e) {
      // Refused by the check itself, not by a write that failed half-way.
      EXPECT_EQ(std::string(e.what()).rfind("The update archive holds an unsafe entry: ", 0), 0u)
          << what << ": " << e.what();
    }
    // A refusal must leave the install, root_ and outer_ exactly as they were, and must create no
    // "evil" file above the sandbox.
    expect_untouched();
    EXPECT_FALSE(fs::exists(outer_ / "evil")) << what;
  }
}

TEST_F(FolderInstaller, RefusesAnArchiveWithoutOneAppFolder) {
  // A lone top-level file, two top-level folders, and text that is no archive at all are each
  // refused with InstallError.
  for (const auto& archive : {tar_gz({{TarEntry::file, "dorvel", "new"}}),
                              tar_gz({{TarEntry::folder, "a/"}, {TarEntry::folder, "b/"}}),
                              std::string("not an archive")}) {
    EXPECT_THROW(install(archive), InstallError);
    expect_untouched();
  }
}

TEST_F(FolderInstaller, AFailedMoveLeavesTheInstalledAppInPlace) {
  for (int refused : {1, 2}) {  // moving the old one aside, moving the new one in
    // A fresh mover per case restarts its count at 1.
    FailingMover mover({refused});
    try {
      install(new_app(), mover);
      ADD_FAILURE() << "the install went through";
    } catch (const InstallError& e) {
      // Either failing move gives the same message, and the old app stays in place.
      EXPECT_STREQ(e.what(), "Failed to move the new app into place");
    }
    expect_untouched();
  }
}

TEST_F(FolderInstaller, KeepsTheOldAppWhenItCannotBeMovedBack) {
  // The second move fails, and so does the third, the one that would return the old app; the error
  // must then say where the old app now is.
  FailingMover mover({2, 3});
  try {
    install(new_app(), mover);
    ADD_FAILURE() << "the install went through";
  } catch (const InstallError& e) {
    const std::string text = e.what();
    ASSERT_EQ(
        text.rfind("Failed to move the new app into place; the installed version is kept in ", 0),
        0u);
    // The kept folder's path is taken as the last space-separated word of the message; that folder
    // holds the old app folder named "dorvel".
    const fs::path kept = text.substr(text.rfind(' ') + 1);
    EXPECT_EQ(read_file(kept / "dorvel" / "dorvel"), "old");
  }
}

TEST_F(FolderInstaller, InstallsOnlyTheOfferedVersionAndOnlyWhenItIsNewer) {
  const auto version = [](const char* text) { return *dorvel::context::SemVer::parse(text); };
  // Builds an archive with the top folder and program plus the given extra entries.
  const auto with_version = [](std::vector<TarEntry> extra) {
    std::vector<TarEntry> entries{{TarEntry::folder, "dorvel/"}, {TarEntry::file, "dorvel/dorvel", "new"}};
    entries.insert(entries.end(), extra.begin(), extra.end());
    return tar_gz(entries);
  };
  // An install needs a top-level regular file named version whose text parses as a version. That
  // version must equal the offered one and be newer than the running one. A pre-release such as
  // 1.8.2-rc.1 sorts before 1.8.2, and of two version entries the later one wins.
  struct Case {
    const char* what;
    std::string archive;
    const char* offered;
    const char* refusal;  // null: installed
  } cases[] = {
      {"an older archive behind a higher offer", with_version({{TarEntry::file, "dorvel/version", "1.0.0\n"}}),
       "9.9.9", "The update holds version 1.0.0, not the offered 9.9.9"},
      {"the running version behind a major offer", with_version({{TarEntry::file, "dorvel/version", "1.8.2"}}),
       "2.0.0", "The update holds version 1.8.2, not the offered 2.0.0"},
      {"the running version offered as itself", with_version({{TarEntry::file, "dorvel/version", "1.8.2"}}),
       "1.8.2", "The update's version 1.8.2 is not newer than the running 1.8.2"},
      {"an older version offered as itself", with_version({{TarEntry::file, "dorvel/version", "1.8.2-rc.1"}}),
       "1.8.2-rc.1", "The update's version 1.8.2-rc.1 is not newer than the running 1.8.2"},
      {"no version file", with_version({}), "1.9.0", "The update holds no version file"},
      {"a version file deeper down",
       with_version({{TarEntry::folder, "dorvel/lib/"}, {TarEntry::file, "dorvel/lib/version", "1.9.0"}}), "1.9.0",
       "The update holds no version file"},
      {"a version file that is a link",
       with_version({{TarEntry::file, "dorvel/v", "1.9.0"}, {TarEntry::symlink, "dorvel/version", "v"}}), "1.9.0",
       "The update holds no version file"},
      {"a version file replaced by a later entry",
       with_version({{TarEntry::file, "dorvel/version", "1.9.0"}, {TarEntry::file, "dorvel/version", "1.0.0"}}),
       "1.9.0", "The update holds version 1.0.0, not the offered 1.9.0"},
      {"a version file with no version", with_version({{TarEntry::file, "dorvel/version", "latest"}}), "1.9.0",
       "The update's version file names no version"},
      {"the offered newer version", with_version({{TarEntry::file, "dorvel/version", "1.9.0\n"}}), "1.9.0", nullptr},
  };
  const fs::path file = outer_ / "update.tar.gz";
  // Only the last case installs; because it comes last, every refusing case still finds the old
  // app for expect_untouched to compare against.
  for (const auto& c : cases) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.archive;
    try {
      install_update(file, install_, {version(c.offered), version("1.8.2")}, *make_rename_mover());
      EXPECT_EQ(c.refusal, nullptr) << c.what << " was installed";
    } catch (const InstallError& e) {
      // An unexpected refusal of the installing case is reported by comparing its message to
      // "(installed)", which never matches.
      EXPECT_STREQ(e.what(), c.refusal ? c.refusal : "(installed)") << c.what;
    }
    if (c.refusal) expect_untouched();
  }
  // The final, accepted case replaced the program.
  EXPECT_EQ(read_file(install_ / "dorvel"), "new");
}

TEST_F(FolderInstaller, SyncsTheNewFilesAndFoldersThenSwapsInOneStep) {
  RecordingMover mover(root_);
  install(new_app(), mover);
  EXPECT_EQ(read_file(install_ / "dorvel"), "new");
  EXPECT_EQ(names_in(root_), std::vector<std::string>{"dorvel"});

  const auto& steps = mover.steps;
  // The swap is a single exchange of the unpacked folder with the installed one.
  const auto swap = std::find(steps.begin(), steps.end(), "exchange new/dorvel dorvel");
  ASSERT_NE(swap, steps.end()) << ::testing::PrintToString(steps);
  // Exactly one move or exchange in all, not a separate move aside followed by a move in.
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const std::string& step) {
              return step.rfind("move ", 0) == 0 || step.rfind("exchange ", 0) == 0;
            }),
            1);
  // Every file and folder of the new version, the links aside, each folder after what it holds.
  const std::vector<std::string> synced(steps.begin(), swap);
  // Syncs before the swap come as the regular files first, in any order, then the three folders
  // last. The hard link is synced as a file of its own, and symbolic links are not synced.
  std::vector<std::string> files(synced.begin(), synced.end() - 3);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"sync new/dorvel/dorvel", "sync new/dorvel/dorvel-again",
                                             "sync new/dorvel/lib/libx.so.1", "sync new/dorvel/share/icon.svg",
                                             "sync new/dorvel/version"}));
  std::vector<std::string> folders(synced.end() - 3, synced.end());
  // The top folder is synced last, after the folders it holds.
  EXPECT_EQ(folders.back(), "sync new/dorvel");
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"sync new/dorvel", "sync new/dorvel/lib", "sync new/dorvel/share"}));
  // The swap itself reaches the disk.
  EXPECT_NE(std::find(swap, steps.end(), "sync ."), steps.end());
}

TEST_F(FolderInstaller, LeavesAProgramInPlaceAtEveryInstant) {
  // The flag and the counters are atomic because the watcher thread uses them while the main
  // thread installs.
  std::atomic<bool> done = false;
  std::atomic<long> looks = 0, missing = 0;
  // Checks the program path in a tight loop, using the error_code overload so that a missing entry
  // is counted instead of throwing.
  std::thread watcher([&] {
    while (!done) {
      std::error_code error;
      if (!fs::is_regular_file(install_ / "dorvel", error)) ++missing;
      ++looks;
    }
  });
  // A hundred back-to-back installs give the watcher many swaps to catch mid-way.
  for (int i = 0; i < 100; ++i) install(new_app());
  done = true;
  watcher.join();
  // A single look without a regular file at the path fails the test; looks is printed to show how
  // many checks were made.
  EXPECT_EQ(missing, 0) << "of " << looks << " looks, while 100 updates were installed";
}

}  // namespace
