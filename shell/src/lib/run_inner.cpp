/*
 * Assembles an AppContext from the config, package info, default window icon and command check
 * made here.
 */
#include "context/capability.hpp"
#include "lib/run.hpp"

namespace dorvel_lib {

dorvel::context::AppContext run_inner(const dorvel::context::EmbeddedAssetTable& assets) {
  dorvel::context::AppContext context;
  context.config = dorvel::context::make_config();
  context.package = dorvel::context::make_package_info();
  // Only the address is kept, so the asset table must outlive the returned context.
  context.assets = &assets;
  context.icon = dorvel::context::default_window_icon();
  context.command_check = dorvel::context::build_command_check();
  return context;
}

}  // namespace dorvel_lib
