#pragma once
#include <string>

namespace dorvel::platform {

// Opens a URL or path, without waiting for the application.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // With the system's default application; never a program the caller names.
  // Throws std::runtime_error with the system's message when nothing could be started.
  virtual void open(const std::string& target) = 0;
};

}  // namespace dorvel::platform
