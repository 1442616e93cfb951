#pragma once
#include <functional>

namespace dorvel::platform {

// Runs work on the thread that owns the window (the GTK main loop in the application).
class MainThread {
 public:
  virtual ~MainThread() = default;
  virtual void post(std::function<void()> work) = 0;
};

}  // namespace dorvel::platform
