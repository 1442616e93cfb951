#pragma once
#include <cstddef>
#include <string>

namespace dorvel::platform::gtk {

// `bytes` random bytes from the system's secure source, as lower-case hex.
std::string random_hex(std::size_t bytes);

}  // namespace dorvel::platform::gtk
