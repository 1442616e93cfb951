/*
 * Tests the file-system plugin's write_file command against a scratch folder that is built fresh
 * for each test and removed afterwards. The fixture gives a fake shell a temporary directory that
 * is reached through a directory link, and it keeps a sibling folder outside that directory. Each
 * test sends bytes as the body and the percent-encoded target path in a "path" header, using the
 * fs scopes. It then checks the answer's status and body and what actually landed on disk. The
 * cases cover plain writes, file URLs, replacement, permissions, planted files and FIFOs, partial
 * writes, escaping paths, malformed headers, options and the absence of a read command.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin_call.hpp"
#include "plugins/registry.hpp"

namespace dorvel {
namespace {

namespace stdfs = std::filesystem;
using testing::Answer;

// As the page encodes the header: every byte but letters, digits and - _ . ! ~ * ' ( ) as %XX.
std::string encode(std::string_view text) {
  // Each byte not kept becomes '%' plus its two hex nibbles. For example, a space (0x20) gives c
  // >> 4 = 2 and c & 15 = 0, so "a b" becomes "a%20b", and the two UTF-8 bytes of ë become
  // "%C3%AB".
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Iterating as unsigned char keeps bytes above 0x7F valid input for std::isalnum, so they fall
    // through to the %XX branch.
    if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Reads in binary mode, so non-ASCII content such as ë compares byte for byte with what was
// written.
std::string read(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A fresh folder holding the temporary directory, reached through a link as on systems whose
// temporary directory is one, and a folder outside it.
class FsWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string's buffer must be
    // writable.
    std::string pattern = (stdfs::temp_directory_path() / "dorvel-fs-XXXXXX").string();
    // Canonicalising the root removes any link in the system temporary path, so the only link
    // under test is the "temp" one made below.
    root_ = stdfs::canonical(mkdtemp(pattern.data()));
    stdfs::create_directory(root_ / "real-temp");
    // "temp" is a directory link to "real-temp", so the plugin's temporary directory is reached
    // through a link, as the class comment describes.
    stdfs::create_directory_symlink(root_ / "real-temp", root_ / "temp");
    stdfs::create_directory(root_ / "outside");
    // temp() fills the second slot of the paths; the other slots stay empty.
    shell_ = std::make_unique<testing::FakeShell>(platform::Paths{{}, temp(), {}, {}, {}});
    plugin_ = plugins::make_fs_plugin();
    // Setup must run before any call, because it is what hands the fake shell's services to the
    // plugin.
    plugin_->setup(nullptr, shell_->services);
  }
  void TearDown() override { stdfs::remove_all(root_); }

  stdfs::path temp() const { return root_ / "temp"; }
  stdfs::path outside() const { return root_ / "outside"; }

  // Sends the bytes as the request body and the already-encoded path as the "path" header, under
  // the fs scopes.
  Answer write(const std::string& encoded_path, std::string bytes) {
    return testing::call(*plugin_, "write_file", std::move(bytes), {{"path", encoded_path}}, testing::fs_scopes());
  }
  // Encodes the native path string the way the page would before sending it.
  Answer write_to(const stdfs::path& file, std::string bytes) { return write(encode(file.string()), std::move(bytes)); }

  stdfs::path root_;
  std::unique_ptr<testing::FakeShell> shell_;
  std::unique_ptr<plugins::Plugin> plugin_;
};

TEST_F(FsWrite, WritesIntoTheTemporaryDirectoryAndAFolderBelowIt) {
  stdfs::create_directories(temp() / "print" / "today");
  // The nested folders are created first, because the plugin does not create missing folders (see
  // the missing-folder case further down).
  for (auto file : {temp() / "visit-Ana-2026-12-16.html", temp() / "print" / "today" / "page.html"}) {
    auto answer = write_to(file, "<html>ë</html>");
    EXPECT_EQ(answer.status, 200) << answer.body;
    // A successful write answers with the JSON body "null".
    EXPECT_EQ(answer.body, "null");
    EXPECT_EQ(read(file), "<html>ë</html>");
  }
}

TEST_F(FsWrite, AcceptsAFileUrl) {
  // The whole URL is encoded, so ':' and '/' arrive as %XX, and the space in "a b" arrives as %20.
  auto answer = write(encode("file://" + (temp() / "a b.html").string()), "x");
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(read(temp() / "a b.html"), "x");
}

TEST_F(FsWrite, SecondWriteReplacesTheFirstWhole) {
  auto file = temp() / "visit.html";
  // The first content is longer so that a write without truncation would show through. Writing
  // "second" in place over "the first, longer content" would leave "secondrst, longer content".
  ASSERT_EQ(write_to(file, "the first, longer content").status, 200);
  auto again = write_to(file, "second");
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(read(file), "second");
}

TEST_F(FsWrite, CreatesFilesReadableByTheOwnerOnly) {
  // A zero umask lets the test see exactly the mode the plugin asks for; the previous mask is
  // restored before any assertion can return early.
  auto previous = umask(0);
  auto answer = write_to(temp() / "notes.html", "private");
  umask(previous);
  ASSERT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(stdfs::status(temp() / "notes.html").permissions(), stdfs::perms::owner_read | stdfs::perms::owner_write);
}

// The temporary folder may be shared, and another account may plant the page's file there first.
TEST_F(FsWrite, LeavesAFileOfAnotherAccountAsItIs) {
  // Handing a file to another owner with chown needs root, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "handing a file to another account needs root";
  auto planted = temp() / "visit-Ana-2026-12-16.html";
  std::ofstream(planted) << "planted";
  // The file is given to a different user and group id than the one running the test.
  ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
  // The file is made writable by everyone, so the refusal can only come from the ownership check
  // and not from a permission error.
  stdfs::permissions(planted, stdfs::perms::all);
  auto answer = write_to(planted, "the patient's page");
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.body, "failed to open file at path: " + planted.string() +
                             " with error: the file belongs to another user");
  EXPECT_EQ(read(planted), "planted");
}

TEST_F(FsWrite, RefusesAPlantedFifoWithoutWaitingForAReader) {
  auto fifo = temp() / "visit.html";
  // Opening a FIFO for writing blocks until a reader appears, so this first call checks that the
  // plugin refuses without opening it that way.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const std::string failed = "failed to open file at path: " + fifo.string() + " with error: ";
  EXPECT_EQ(write_to(fifo, "page").body, failed + "not a regular file");
  // With a non-blocking reader now attached, an open for writing would succeed, so this second
  // call shows the refusal does not depend on whether a reader exists.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(write_to(fifo, "page").body, failed + "not a regular file");
  char byte;
  EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing written, and no writer left open
  ::close(reader);
}

// A file-size limit stands for a full disk: the write fails part way, as it would there.
class FileSizeLimit {
 public:
  // Saves the current file-size limit, ignores SIGXFSZ, and lowers only the soft limit. The
  // destructor restores both, so the limit lasts exactly as long as the object's scope.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
    // The hard limit is kept at its saved value, because a lowered hard limit could not be raised
    // again by an unprivileged process and the restore would fail.
    rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  // Filled by getrlimit in the constructor and written back in the destructor.
  rlimit saved_{};
  // The SIGXFSZ handler that was in place before, reinstated on destruction.
  void (*previous_)(int) = nullptr;
};

// A print page that cannot be written whole leaves nothing behind: no partial new file, and an
// earlier page as it was.
TEST_F(FsWrite, AWriteThatFailsPartWayLeavesNothingPartial) {
  const auto page = temp() / "visit-Ana-2026-12-17.html";
  const auto earlier = temp() / "visit-Ana-2026-12-16.html";
  ASSERT_EQ(write_to(earlier, "the earlier page").status, 200);
  // 64 KiB against a 4096-byte limit, so each write stops after its first 4096 bytes.
  const std::string large(64 * 1024, 'p');
  Answer first, second;
  {
    // The limit is confined to this block, so the reads and listings below run without it.
    FileSizeLimit limit(4096);
    first = write_to(page, large);
    second = write_to(earlier, large);
  }
  // Both the new page and the overwrite of the existing one must fail with the EFBIG message.
  for (const auto& [answer, file] : {std::pair{first, page}, std::pair{second, earlier}})
    EXPECT_EQ(answer.body, "failed to write bytes to file at path: " + file.string() + " with error: File too large");
  std::vector<std::string> left;
  // Lists every entry left in the temporary folder. Only the earlier page may remain: no new page,
  // and no leftover from an attempted write.
  for (const auto& entry : stdfs::directory_iterator(temp())) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{earlier.filename()});
  // The failed overwrite must leave the earlier content untouched.
  EXPECT_EQ(read(earlier), "the earlier page");
}

TEST_F(FsWrite, RefusesWhatLiesOutsideTheTemporaryDirectory) {
  // Three links inside the temporary folder point outside it: one to an existing file, a dangling
  // one to a file not yet created, and one to the outside folder.
  std::ofstream(outside() / "existing.txt") << "keep";
  stdfs::create_symlink(outside() / "existing.txt", temp() / "to-existing");
  stdfs::create_symlink(outside() / "created-by-link.txt", temp() / "dangling");
  stdfs::create_directory_symlink(outside(), temp() / "to-outside");
  const std::string t = temp().string();
  // Among the cases, the sibling "-more" folder textually begins with the temporary path, and even
  // a '..' that lands back inside is refused. The percent-encoded dots mix upper and lower case,
  // and a trailing %00 appears after a valid name.
  struct Case {
    const char* what;
    std::string header;
  } cases[] = {
      {"a file elsewhere", encode((outside() / "x.html").string())},
      {"the folder above", encode((root_ / "x.html").string())},
      {"a sibling whose name extends the temporary directory's", encode(t + "-more/x.html")},
      {"'..' that resolves inside", encode(t + "/sub/../x.html")},
      {"'..' that resolves outside", encode(t + "/../outside/x.html")},
      {"'..' percent-encoded", encode(t) + "%2Fsub%2F%2E%2e%2Fx.html"},
      {"'..' percent-encoded in a file URL", encode("file://" + t + "/%2e%2e/outside/x.html")},
      {"a link to an existing file outside", encode(t + "/to-existing")},
      {"a dangling link pointing outside", encode(t + "/dangling")},
      {"a linked folder pointing outside", encode(t + "/to-outside/x.html")},
      {"a relative path", encode("x.html")},
      {"a file URL of another host", encode("file://example.org" + t + "/x.html")},
      {"a NUL byte cutting the name", encode(t + "/x.html") + "%00"},
  };
  // Every case must be refused with a 400 whose body begins "forbidden path: ".
  for (const auto& c : cases) {
    auto answer = write(c.header, "overwritten");
    EXPECT_EQ(answer.status, 400) << c.what;
    // rfind with a start position of 0 can only match at the front, so this tests for a prefix.
    EXPECT_EQ(answer.body.rfind("forbidden path: ", 0), 0u) << c.what << ": " << answer.body;
  }
  // The refusals must have written nothing: the outside file is unchanged, the link target was
  // never created, and no x.html exists, not even the one the inside-resolving '..' would have
  // produced.
  EXPECT_EQ(read(outside() / "existing.txt"), "keep");
  EXPECT_FALSE(stdfs::exists(outside() / "created-by-link.txt"));
  EXPECT_FALSE(stdfs::exists(outside() / "x.html"));
  EXPECT_FALSE(stdfs::exists(temp() / "x.html"));
}

// The refusal quotes the decoded UTF-8 path, not the %XX form that was sent.
TEST_F(FsWrite, QuotesTheDecodedPathWhenRefusing) {
  auto target = (outside() / "ë.html").string();
  EXPECT_EQ(write(encode(target), "x").body, "forbidden path: " + target);
}

// These cases cover a missing "path" header, a request carrying only an options header, a lone
// 0xFF byte, and an overlong two-byte UTF-8 sequence. They also cover the operating-system errors
// for a folder that does not exist and for a path that is a directory.
TEST_F(FsWrite, ReportsHeaderAndSystemFailures) {
  auto missing_folder = (temp() / "missing" / "x.html").string();
  stdfs::create_directory(temp() / "folder.html");
  auto folder = (temp() / "folder.html").string();
  struct Case {
    std::map<std::string, std::string> headers;
    std::string expected;
  } cases[] = {
      {{}, "missing file path"},
      {{{"options", "{}"}}, "missing file path"},
      {{{"path", encode(temp().string()) + "%2F%FF.html"}}, "path is not a valid UTF-8"},
      {{{"path", encode(temp().string()) + "%2F%C0%AF.html"}}, "path is not a valid UTF-8"},
      {{{"path", encode(missing_folder)}},
       "failed to open file at path: " + missing_folder + " with error: No such file or directory"},
      {{{"path", encode(folder)}}, "failed to open file at path: " + folder + " with error: Is a directory"},
  };
  for (const auto& c : cases) {
    // Calls the plugin directly, because some cases send no "path" header or extra headers that
    // write() would not build.
    auto answer = testing::call(*plugin_, "write_file", "x", c.headers, testing::fs_scopes());
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, c.expected);
  }
}

// An options header that is not JSON falls back to the defaults and replaces the file.
// {"append":true} adds to the end, giving "one+two", and {"createNew":true} fails on an existing
// file and leaves it intact.
TEST_F(FsWrite, ReadsTheWriteOptionsAndFallsBackToTheDefaults) {
  auto file = temp() / "log.txt";
  auto with_options = [&](const char* options, std::string bytes) {
    return testing::call(*plugin_, "write_file", std::move(bytes), {{"path", encode(file.string())}, {"options", options}},
                         testing::fs_scopes());
  };
  ASSERT_EQ(with_options("not json", "one").status, 200);
  ASSERT_EQ(with_options(R"({"append":true})", "+two").status, 200);
  EXPECT_EQ(read(file), "one+two");
  auto exclusive = with_options(R"({"createNew":true})", "three");
  EXPECT_EQ(exclusive.body, "failed to open file at path: " + file.string() + " with error: File exists");
  EXPECT_EQ(read(file), "one+two");
}

// The plugin leaves read_file unhandled, rather than answering it with an error.
TEST_F(FsWrite, OffersNoReadingCommand) {
  EXPECT_FALSE(testing::call(*plugin_, "read_file", "", {{"path", encode((temp() / "x").string())}}).handled);
}

}  // namespace
}  // namespace dorvel
