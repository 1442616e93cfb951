#pragma once
// Glob patterns of the file-system and opener scopes. Only `*` is special (`**` too in paths);
// every other character, `?` and `[` included, stands for itself. Kept free of JSON and
// <ranges> so the fuzz targets build it with clang.
#include <string>
#include <string_view>
#include <vector>

namespace dorvel::plugins {

// URL patterns match the whole text; `*` (and `**`) matches any run of characters, "/" included.
// The schemes of pattern and URL compare without regard to case, the rest exactly.
bool url_glob_match(std::string_view pattern, std::string_view url);

// A directory variable such as "$TEMP" at the start of a path pattern. Each value gives one
// expansion and is taken literally: a `*` in a directory name is no wildcard.
struct GlobVariable {
  std::string name;
  std::vector<std::string> values;
};

// Path patterns match component by component ("/" separates, empty components are dropped):
// a component `**` matches zero or more whole components; in any other component `*` matches
// any run of characters within it. A pattern whose variable is not given matches nothing.
bool path_glob_match(std::string_view pattern, std::string_view path,
                     const std::vector<GlobVariable>& variables = {});

// A scope as the plug-ins apply it: refused when a deny pattern matches, else admitted when an
// allow pattern does.
struct ScopePatterns {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

bool url_admitted(const ScopePatterns& scope, std::string_view url);
bool path_admitted(const ScopePatterns& scope, std::string_view path,
                   const std::vector<GlobVariable>& variables = {});

}  // namespace dorvel::plugins
