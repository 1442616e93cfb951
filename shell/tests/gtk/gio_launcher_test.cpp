/*
 * Tests GioLauncher::open(target, with), which starts a named program with the target as its
 * single argument and otherwise throws std::runtime_error without running anything. The fixture
 * writes a shell script that prints its argument count and first argument, as "count|first", into
 * a FIFO. read_report collects that text, or returns empty when nothing arrives.
 */
#include "platform/gtk/gio_launcher.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder with a program that reports how many arguments it got and the first one into a FIFO.
class GioLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dorvel-launcher-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    // The FIFO is created before the script exists, so the script's redirection writes into it
    // instead of creating a plain file.
    ASSERT_EQ(::mkfifo(report().c_str(), 0600), 0);
    // The FIFO path is single-quoted inside the script, and the script writes "count|first" with
    // printf.
    std::ofstream(program()) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << report().string() << "'\n";
    // owner_all makes the script executable by the owner.
    fs::permissions(program(), fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path program() const { return dir_ / "report-args"; }
  fs::path report() const { return dir_ / "report"; }
  // A file that exists only if some command line was actually run.
  fs::path pwned() const { return dir_ / "pwned"; }

  // What the program wrote, once it has closed the FIFO; empty when it never came.
  std::string read_report() const {
    // Opening non-blocking returns at once even before the program has opened its end. Each poll
    // waits up to ten seconds, and the loop stops on a timeout, an error, or the end of the data.
    int fd = ::open(report().c_str(), O_RDONLY | O_NONBLOCK);
    std::string text;
    pollfd watch{fd, POLLIN, 0};
    while (::poll(&watch, 1, 10000) > 0) {
      char buffer[256];
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;  // 0: the program closed it
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
  }

  fs::path dir_;
  // Default-constructed, and reused by every case in a test.
  dorvel::platform::gtk::GioLauncher launcher_;
};

TEST_F(GioLauncherTest, StartsTheNamedProgramWithTheTargetAsItsOnlyArgument) {
  // The target holds a space, quotes, a semicolon and a command.
  const std::string target = (dir_ / "visit a'b\"; touch pwned.html").string();
  launcher_.open(target, program().string());
  // The report "1|" followed by the unchanged target shows it arrived as one argument and was not
  // split or interpreted.
  EXPECT_EQ(read_report(), "1|" + target);
  EXPECT_FALSE(fs::exists(pwned()));
}

TEST_F(GioLauncherTest, NeverRunsACommandLine) {
  const std::string touch = "touch " + pwned().string();
  // The cases are shell command lines, a program followed by a flag, a relative path, an empty
  // name, and a .desktop name that is not an installed entry. Names ending in .desktop are looked
  // up as desktop-entry ids and get their own message.
  const std::pair<std::string, std::string> cases[] = {
      {"sh -c \"" + touch + "\"", "no program named sh -c \"" + touch + "\""},
      {"/bin/sh -c '" + touch + "'", "no program named /bin/sh -c '" + touch + "'"},
      {program().string() + " --flag", "no program named " + program().string() + " --flag"},
      {"./report-args", "no program named ./report-args"},
      {"", "no program named "},
      {"sh -c 'touch x'.desktop", "no application with the desktop-entry id sh -c 'touch x'.desktop"},
  };
  // Each value must throw std::runtime_error with exactly its message; returning normally counts
  // as a failure.
  for (const auto& [with, message] : cases) {
    try {
      launcher_.open("https://example.org/", with);
      ADD_FAILURE() << "started: " << with;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // No case may have run the touch command.
  EXPECT_FALSE(fs::exists(pwned()));
}

}  // namespace
