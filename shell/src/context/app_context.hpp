#pragma once
// The one constant record built on the context thread and owned by the shell for the whole run.
#include <memory>
#include <vector>

#include "bridge/command_check.hpp"
#include "context/assets.hpp"
#include "context/config.hpp"
#include "context/window_icon.hpp"

namespace dorvel::context {

struct AppContext {
  Config config;
  PackageInfo package;
  const EmbeddedAssetTable* assets = nullptr;
  WindowIcon icon;
  std::shared_ptr<const bridge::CommandCheck> command_check;  // the resolved capability
};

}  // namespace dorvel::context
