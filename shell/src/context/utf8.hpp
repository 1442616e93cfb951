#pragma once
#include <string>
#include <string_view>

namespace dorvel::context {

// The bytes as UTF-8, each maximal invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Percent-decodes, then reads the result as UTF-8 with invalid sequences replaced.
std::string percent_decode_lossy(std::string_view text);

}  // namespace dorvel::context
