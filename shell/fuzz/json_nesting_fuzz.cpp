// The nesting bound agrees with the parser on every text it reads as JSON: a text within the
// bound parses to no value deeper than the bound, and one it refuses holds a deeper value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bridge/json_nesting.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t deepest = 0;
  // The parser reports the depth of each value it opens, with no recursion of its own.
  nlohmann::json::parser_callback_t measure = [&deepest](int depth, nlohmann::json::parse_event_t event,
                                                          nlohmann::json&) {
    if (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start)
      deepest = std::max(deepest, static_cast<std::size_t>(depth) + 1);
    return true;
  };
  const bool parsed = !nlohmann::json::parse(text, measure, false).is_discarded();
  if (!parsed) return 0;
  const bool within = dorvel::bridge::nesting_within_bound(text);
  if (within != (deepest <= dorvel::bridge::kMaxJsonNesting)) {
    std::fprintf(stderr, "the bound (within=%d) disagrees with the parser (depth %zu)\n", within, deepest);
    std::abort();
  }
  return 0;
}
