#include "platform/gtk/launch_abort_restart.hpp"

#include <dirent.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gtk/gtk_application.hpp"

namespace dorvel::platform::gtk {

namespace {

constexpr char kLaunchAbort[] = "readPIDFromPeer: Unexpected short read from PID socket.";
// A restart leaves the new start this memory file, open, holding the restart's monotonic time;
// the name is only for finding it among the descriptors.
constexpr char kMarkName[] = "dorvel-restart-after-launch-abort";
constexpr gint64 kSpanUs = 60 * G_USEC_PER_SEC;

GtkApplication* the_app = nullptr;
// The monotonic time of the restart that began this start, or 0 for a start of its own.
gint64 restarted_at = 0;

std::vector<std::string> entries_of(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

gint64 take_restart_mark() {
  const std::string mark = std::string("/memfd:") + kMarkName + " (deleted)";
  gint64 at = 0;
  for (const auto& fd : entries_of("/proc/self/fd")) {
    char target[128];
    const ssize_t length = readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target);
    if (length <= 0 || std::string(target, static_cast<std::size_t>(length)) != mark) continue;
    const int descriptor = std::stoi(fd);
    if (pread(descriptor, &at, sizeof at, 0) != static_cast<ssize_t>(sizeof at)) at = 0;
    close(descriptor);
  }
  return at;
}

// WebKit's network and web processes of this one; the new start launches its own.
std::vector<pid_t> webkit_children() {
  std::vector<pid_t> found;
  for (const auto& task : entries_of("/proc/self/task")) {
    std::istringstream children(read_file("/proc/self/task/" + task + "/children"));
    for (pid_t pid; children >> pid;)
      if (read_file("/proc/" + std::to_string(pid) + "/comm").starts_with("WebKit")) found.push_back(pid);
  }
  return found;
}

void end_webkit_children() {
  const auto children = webkit_children();
  for (const pid_t pid : children) kill(pid, SIGKILL);
  // GLib may have reaped one already; then there is nothing to wait for.
  for (const pid_t pid : children) waitpid(pid, nullptr, 0);
}

std::vector<std::string> own_arguments() {
  std::vector<std::string> arguments;
  const std::string line = read_file("/proc/self/cmdline");
  for (std::size_t at = 0; at < line.size(); at = line.find('\0', at) + 1)
    arguments.emplace_back(line.c_str() + at);
  return arguments;
}

// Starts the program again in this process; answers only when that failed, with why.
std::string restart() {
  const auto arguments = own_arguments();
  // The program's own path, not /proc/self/exe, which would name the new start "exe".
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return error.message();
  end_webkit_children();
  release_application_name(the_app);
  // The new start gets the standard streams and the mark, as a start from the desktop would:
  // the bus, the command socket and the database with its locks go with this one.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  const int mark = memfd_create(kMarkName, 0);
  const gint64 now = g_get_monotonic_time();
  if (mark >= 0 && write(mark, &now, sizeof now) != static_cast<ssize_t>(sizeof now)) close(mark);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  execv(program.c_str(), argv.data());
  return std::strerror(errno);
}

const char* message_of(const GLogField* fields, gsize count) {
  for (gsize i = 0; i < count; ++i)
    if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0) return static_cast<const char*>(fields[i].value);
  return nullptr;
}

GLogWriterOutput write_log(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const char* message = (level & G_LOG_LEVEL_ERROR) ? message_of(fields, count) : nullptr;
  if (message && std::strncmp(message, kLaunchAbort, sizeof kLaunchAbort - 1) == 0) {
    if (restarted_at && g_get_monotonic_time() - restarted_at < kSpanUs) {
      std::fprintf(stderr, "dorvel: a new web process of the window died at its start again, within %lld s of the "
                   "restart for it; ending\n", static_cast<long long>(kSpanUs / G_USEC_PER_SEC));
    } else {
      std::fprintf(stderr, "dorvel: a new web process of the window died at its start (%s); starting the "
                   "application again\n", message);
      const std::string why = restart();
      std::fprintf(stderr, "dorvel: cannot start the application again: %s\n", why.c_str());
    }
  }
  // The default writer ends the application on a fatal message.
  return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void restart_on_launch_abort(GtkApplication* app) {
  the_app = app;
  restarted_at = take_restart_mark();
  g_log_set_writer_func(write_log, nullptr, nullptr);
}

}  // namespace dorvel::platform::gtk
