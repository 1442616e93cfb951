#pragma once
// The one constant record built on the context thread and owned by the shell for the whole run.
#include <cstdint>
#include <memory>
#include <vector>

#include "bridge/command_check.hpp"
#include "context/assets.hpp"
#include "context/config.hpp"

namespace dorvel::context {

struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, rows from the top
};

struct AppContext {
  Config config;
  PackageInfo package;
  const EmbeddedAssetTable* assets = nullptr;
  WindowIcon icon;
  std::shared_ptr<const bridge::CommandCheck> command_check;  // the resolved capability
};

}  // namespace dorvel::context
