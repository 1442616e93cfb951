/*
 * Matches scope patterns in two ways. URLs are compared as flat text with `*` wildcards, after any
 * leading scheme is lower-cased. A path pattern is first compiled into CompiledPath forms, one for
 * each value of a leading `$` variable. Each form's parts are literal, wildcard or `**`, and
 * compiled_match fills a table over parts and path components from the end backwards. url_admitted
 * and path_admitted try every deny pattern before any allow pattern, so a deny wins and a URL or
 * path that no pattern matches is refused.
 */
#include "plugins/scope_glob.hpp"

#include <cstddef>

#include "text/ascii.hpp"

namespace dorvel::plugins {

namespace {

// Classic single-star matcher with backtracking to the last star: linear in practice, and
// never worse than the product of the lengths.
bool wildcard_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // After a star, a mismatch makes the star take one more character and restarts just past it:
      // "a*c" against "abbc" fails 'c' at t=1 and t=2, then matches at t=3.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text with its leading "scheme:" lower-cased, when it starts with one.
std::string lower_scheme(std::string_view text) {
  // A scheme must begin with a letter; otherwise the text comes back unchanged.
  if (text.empty() || !is_alpha(text[0])) return std::string(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ':') return text::to_lower_ascii(std::string(text.substr(0, i))) + std::string(text.substr(i));
    // Any character outside a scheme's alphabet before the first colon means there is no scheme,
    // so "a/B:c" keeps its case.
    if (!(is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.')) break;
  }
  return std::string(text);
}

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto slash = path.find('/', start);
    auto end = slash == std::string_view::npos ? path.size() : slash;
    // Empty components from leading, doubled or trailing slashes are dropped: "/a//b/" gives "a"
    // and "b".
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

enum class PartKind { literal, wildcard, any_depth };

struct Part {
  std::string text;
  PartKind kind;
};

struct CompiledPath {
  bool absolute = false;
  std::vector<Part> parts;
};

void append_parts(CompiledPath& out, std::string_view text, bool literal) {
  for (auto c : components(text)) {
    PartKind kind = PartKind::literal;
    // Only a component that is exactly "**" spans depths; "a**" is an ordinary wildcard within one
    // component.
    if (!literal && c == "**") kind = PartKind::any_depth;
    else if (!literal && c.find('*') != std::string_view::npos) kind = PartKind::wildcard;
    out.parts.push_back({std::string(c), kind});
  }
}

// One compiled form per value of the pattern's variable; none when the variable is unknown.
std::vector<CompiledPath> compile(std::string_view pattern, const std::vector<GlobVariable>& variables) {
  // Without a leading `$`, exactly one form is compiled, absolute when the pattern starts with
  // "/".
  if (pattern.empty() || pattern[0] != '$') {
    CompiledPath one;
    one.absolute = !pattern.empty() && pattern[0] == '/';
    append_parts(one, pattern, false);
    return {one};
  }
  auto slash = pattern.find('/');
  auto name = pattern.substr(0, slash);
  // rest keeps its leading slash, which components() then drops.
  auto rest = slash == std::string_view::npos ? std::string_view{} : pattern.substr(slash);
  std::vector<CompiledPath> out;
  for (const auto& variable : variables) {
    if (variable.name != name) continue;
    for (const auto& value : variable.values) {
      CompiledPath one;
      // Absoluteness comes from the variable's value, not from the pattern text.
      one.absolute = !value.empty() && value[0] == '/';
      append_parts(one, value, true);
      append_parts(one, rest, false);
      out.push_back(std::move(one));
    }
  }
  return out;
}

bool part_matches(const Part& part, std::string_view component) {
  if (part.kind == PartKind::literal) return part.text == component;
  return wildcard_match(part.text, component);
}

bool compiled_match(const CompiledPath& pattern, bool absolute, const std::vector<std::string_view>& path) {
  const auto& parts = pattern.parts;
  bool leading_any = !parts.empty() && parts[0].kind == PartKind::any_depth;
  // A pattern starting with `**` fits relative and absolute paths alike; otherwise both must agree
  // on a leading "/".
  if (absolute != pattern.absolute && !leading_any) return false;
  const std::size_t m = parts.size(), n = path.size();
  // reachable[i * (n + 1) + j]: parts from i on match components from j on.
  std::vector<char> reachable((m + 1) * (n + 1), 0);
  auto at = [n](std::size_t i, std::size_t j) { return i * (n + 1) + j; };
  // Every part used and every component consumed is the only starting success.
  reachable[at(m, n)] = 1;
  // Cells are filled from the last part and component backwards, so each reads only cells already
  // set. Example: parts "**","b" against "a","b" succeed because `**` takes "a" and "b" then meets
  // the final cell.
  for (std::size_t i = m; i-- > 0;) {
    for (std::size_t j = n + 1; j-- > 0;) {
      bool ok;
      // `**` either matches nothing and moves on to the next part, or takes component j and stays
      // at part i.
      if (parts[i].kind == PartKind::any_depth)
        ok = reachable[at(i + 1, j)] || (j < n && reachable[at(i, j + 1)]);
      else
        ok = j < n && part_matches(parts[i], path[j]) && reachable[at(i + 1, j + 1)];
      reachable[at(i, j)] = ok ? 1 : 0;
    }
  }
  return reachable[at(0, 0)] != 0;
}

}  // namespace

bool url_glob_match(std::string_view pattern, std::string_view url) {
  return wildcard_match(lower_scheme(pattern), lower_scheme(url));
}

bool path_glob_match(std::string_view pattern, std::string_view path,
                     const std::vector<GlobVariable>& variables) {
  auto parts = components(path);
  // "." and ".." would let a `*` step out of the directory it names: such a path matches nothing.
  for (auto c : parts)
    if (c == "." || c == "..") return false;
  bool absolute = !path.empty() && path[0] == '/';
  // An unknown variable compiles to no forms, so the loop never runs and the path is refused.
  for (const auto& compiled : compile(pattern, variables))
    if (compiled_match(compiled, absolute, parts)) return true;
  return false;
}

// No deny and no allow pattern at all refuses every URL.
bool url_admitted(const ScopePatterns& scope, std::string_view url) {
  for (const auto& pattern : scope.deny)
    if (url_glob_match(pattern, url)) return false;
  for (const auto& pattern : scope.allow)
    if (url_glob_match(pattern, url)) return true;
  return false;
}

bool path_admitted(const ScopePatterns& scope, std::string_view path,
                   const std::vector<GlobVariable>& variables) {
  for (const auto& pattern : scope.deny)
    if (path_glob_match(pattern, path, variables)) return false;
  for (const auto& pattern : scope.allow)
    if (path_glob_match(pattern, path, variables)) return true;
  return false;
}

}  // namespace dorvel::plugins
