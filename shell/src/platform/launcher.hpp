#pragma once
#include <optional>
#include <string>

namespace dorvel::platform {

// Opens a URL or path with the system's default application, without waiting for it.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Throws std::runtime_error with the system's message when nothing could be started.
  virtual void open(const std::string& target, const std::optional<std::string>& with) = 0;
};

}  // namespace dorvel::platform
