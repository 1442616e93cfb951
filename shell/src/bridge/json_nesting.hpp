#pragma once
// The one parse of JSON that the page sends, for every transport. Parsing itself keeps its own
// stack, but copying, comparing and writing a value recurse once per level, so a value nested
// without bound would overflow a thread's stack in whatever handles it next.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace dorvel::bridge {

// Far beyond any real argument: a call's arguments are an object of plain values and flat lists.
inline constexpr std::size_t kMaxJsonNesting = 256;

// False when an array or object in `text` opens more than kMaxJsonNesting levels deep. Brackets
// inside strings do not count, nor anything after a NUL byte, where the parser stops reading; text
// that is not JSON is left for the parser to refuse.
bool nesting_within_bound(std::string_view text);

// `text` parsed, or a discarded value when it is not JSON or nests past the bound.
nlohmann::json parse_page_json(std::string_view text);

}  // namespace dorvel::bridge
