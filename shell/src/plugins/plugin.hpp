#pragma once
// What every plug-in and core command group offers the shell.
#include <nlohmann/json.hpp>
#include <string_view>

#include "bridge/invocation.hpp"

namespace dorvel::plugins {

struct ShellServices;

enum class Dispatch {
  concurrent,  // on the shell's run time; calls may finish in any order
  ordered,     // one at a time, in arrival order (the main thread in the window)
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  // The group of its commands: "plugin:<name>|<command>".
  virtual std::string_view name() const = 0;
  virtual Dispatch dispatch() const { return Dispatch::concurrent; }
  // Throws std::exception on failure; start-up then ends with 101.
  virtual void setup(const nlohmann::json& section, ShellServices& services) {
    (void)section;
    (void)services;
  }
  // Runs on the executor that dispatch() names. Returns false for a command it does not have;
  // a handler may answer later from any thread. InvalidArgs thrown here becomes the answer.
  virtual bool handle(const bridge::InvocationPtr& call) = 0;
  // The application exits: finish what must not be lost. May block, bounded.
  virtual void on_exit() {}
};

}  // namespace dorvel::plugins
