#pragma once
#include "platform/main_thread.hpp"

namespace dorvel::platform::gtk {

// Queues work on the GTK main loop, first in first out, from any thread.
class GtkMainThread final : public MainThread {
 public:
  void post(std::function<void()> work) override;
};

}  // namespace dorvel::platform::gtk
