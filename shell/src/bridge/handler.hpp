#pragma once
// What the router hands calls to: a plug-in or a core command group, named by its group.
#include <functional>
#include <string_view>

#include "bridge/invocation.hpp"

namespace dorvel::bridge {

enum class Dispatch {
  concurrent,  // on the shell's run time; calls may finish in any order
  ordered,     // one at a time, in arrival order (the main thread in the window)
};

// Runs work one piece at a time, in the order given: where the ordered handlers run.
using OrderedQueue = std::function<void(std::function<void()>)>;

class Handler {
 public:
  virtual ~Handler() = default;
  // The group of its commands: "plugin:<name>|<command>". No two handlers share one.
  virtual std::string_view name() const = 0;
  virtual Dispatch dispatch() const { return Dispatch::concurrent; }
  // Runs where dispatch() says. Returns false for a command it does not have; a handler may
  // answer later from any thread. InvalidArgs thrown here becomes the answer.
  virtual bool handle(const InvocationPtr& call) = 0;
};

}  // namespace dorvel::bridge
