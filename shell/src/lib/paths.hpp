#pragma once
#include <filesystem>
#include <string_view>

#include "platform/paths.hpp"

namespace dorvel_lib {

// The application's places: the configuration directory named after the identifier under
// $XDG_CONFIG_HOME (else ~/.config), a temporary folder of this account's own (0700) inside
// $TMPDIR (else /tmp), made when missing, and the executable as it is now.
dorvel::platform::Paths resolve_paths(std::string_view identifier,
                                      std::filesystem::path download_dir);

}  // namespace dorvel_lib
