#pragma once
#include <optional>
#include <string>

namespace dorvel::platform {

// Opens a URL or path, without waiting for the application.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Without `with`, the system's default application. `with` names one application, a desktop-entry
  // id ("<name>.desktop") or a program (a name on PATH, or an absolute path), started with `target`
  // as its only argument; it is never read as a command line.
  // Throws std::runtime_error with the system's message when nothing could be started.
  virtual void open(const std::string& target, const std::optional<std::string>& with) = 0;
};

}  // namespace dorvel::platform
