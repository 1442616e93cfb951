#pragma once

namespace dorvel::platform {

// Ending the application from a command.
class AppControl {
 public:
  virtual ~AppControl() = default;
  // Runs every plug-in's exit hook, then starts the executable again and ends this process.
  virtual void restart() = 0;
};

}  // namespace dorvel::platform
