#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dorvel::text {

// nullopt when a "%" is not followed by two hex digits.
std::optional<std::string> percent_decode(std::string_view text);

// A "%" not followed by two hex digits stays as it is.
std::string percent_decode_lenient(std::string_view text);

}  // namespace dorvel::text
