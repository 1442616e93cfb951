#pragma once
// What every plug-in and core command group offers the shell: the router's handler, with its
// set-up and its exit.
#include <nlohmann/json.hpp>

#include "bridge/handler.hpp"

namespace dorvel::plugins {

struct ShellServices;

using bridge::Dispatch;

class Plugin : public bridge::Handler {
 public:
  // Throws std::exception on failure; start-up then ends with 101.
  virtual void setup(const nlohmann::json& section, ShellServices& services) {
    (void)section;
    (void)services;
  }
  // The application exits: finish what must not be lost. May block, bounded.
  virtual void on_exit() {}
};

}  // namespace dorvel::plugins
