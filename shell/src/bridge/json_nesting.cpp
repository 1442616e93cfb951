/*
 * A single pass counts bracket depth outside strings, and parse_page_json runs it before the
 * library parser is given the text.
 */
#include "bridge/json_nesting.hpp"

namespace dorvel::bridge {

bool nesting_within_bound(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') break;  // where the parser's input ends, inside a string or not
    if (in_string) {
      // Skipping the character after a backslash keeps an escaped quote from ending the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With the bound at 256, the 257th bracket opened without closing fails.
      if (++depth > kMaxJsonNesting) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Unmatched closers leave depth at zero; the parser refuses such text later.
      --depth;
    }
  }
  return true;
}

nlohmann::json parse_page_json(std::string_view text) {
  if (!nesting_within_bound(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace dorvel::bridge
