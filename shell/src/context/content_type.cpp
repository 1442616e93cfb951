/*
 * Picks the MIME type for an embedded asset. asset_content_type forces ".svg" paths to
 * image/svg+xml. It then asks by_signature, which tests HTML tag openings and a table of leading
 * byte patterns. If that finds nothing, it falls back to by_extension, which looks up the text
 * after the last dot. A file whose bytes match a signature keeps that type whatever its extension
 * says, so the path decides only for SVG and for content with no known signature.
 */
#include "context/content_type.hpp"

#include <array>
#include <optional>
#include <utility>

#include "text/ascii.hpp"

namespace dorvel::context {

namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The HTML signatures of content sniffing: a tag that opens a document, after white space,
// followed by a space or ">".
bool looks_like_html(std::string_view s) {
  // A UTF-8 byte order mark is dropped before the white space and the tags are tested.
  if (starts_with(s, "\xEF\xBB\xBF")) s.remove_prefix(3);
  while (!s.empty() && (s[0] == ' ' || s[0] == '\t' || s[0] == '\n' || s[0] == '\r' || s[0] == '\f'))
    s.remove_prefix(1);
  static constexpr std::array<std::string_view, 17> tags = {
      "<!doctype html", "<html", "<head", "<script", "<iframe", "<h1", "<div", "<font", "<table",
      "<a", "<style", "<title", "<b", "<body", "<br", "<p", "<!--"};
  for (auto tag : tags) {
    // A tag that fills the rest of the text has no following character to read, so it is skipped.
    // For example, "<bold>" fails on "<b" because the next character is 'o', and "<body" alone
    // fails because nothing follows it.
    if (!text::starts_with_ignoring_case(s, tag) || s.size() == tag.size()) continue;
    char next = s[tag.size()];
    if (next == ' ' || next == '>') return true;
  }
  return false;
}

std::optional<std::string_view> by_signature(std::string_view s) {
  using namespace std::string_view_literals;
  if (looks_like_html(s)) return "text/html";
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> magic = {{
      {"\x89PNG\r\n\x1A\n"sv, "image/png"},
      {"\xFF\xD8\xFF"sv, "image/jpeg"},
      {"GIF87a"sv, "image/gif"},
      {"GIF89a"sv, "image/gif"},
      {"\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
      {"%PDF-"sv, "application/pdf"},
      {"PK\x03\x04"sv, "application/zip"},
      {"\x1F\x8B"sv, "application/gzip"},
      {"wOFF"sv, "font/woff"},
      {"wOF2"sv, "font/woff2"},
  }};
  for (auto [prefix, type] : magic)
    if (starts_with(s, prefix)) return type;
  // WebP needs twelve bytes: "RIFF", four size bytes, then "WEBP" at offset 8.
  if (s.size() >= 12 && starts_with(s, "RIFF") && s.substr(8, 4) == "WEBP") return "image/webp";
  return std::nullopt;
}

std::string_view by_extension(std::string_view path) {
  auto dot = path.rfind('.');
  // With no dot the whole path is compared as the extension, and the comparison is case-sensitive,
  // so "app.JS" finds no entry.
  auto ext = dot == std::string_view::npos ? path : path.substr(dot + 1);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> table = {{
      {"js", "text/javascript"},      {"mjs", "text/javascript"},
      {"css", "text/css"},            {"less", "text/css"},
      {"sass", "text/css"},           {"styl", "text/css"},
      {"html", "text/html"},          {"svg", "image/svg+xml"},
      {"json", "application/json"},   {"jsonld", "application/ld+json"},
      {"csv", "text/csv"},            {"txt", "text/plain"},
      {"ico", "image/vnd.microsoft.icon"}, {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},     {"bin", "application/octet-stream"},
  }};
  for (auto [name, type] : table)
    if (name == ext) return type;
  // Unknown extensions, and paths with no dot, are served as HTML.
  return "text/html";
}

}  // namespace

std::string asset_content_type(std::string_view path, std::string_view content) {
  // Tested before the signatures because an SVG that opens with "<!--" would otherwise sniff as
  // text/html.
  if (path.ends_with(".svg")) return "image/svg+xml";
  if (auto type = by_signature(content)) return std::string(*type);
  return std::string(by_extension(path));
}

}  // namespace dorvel::context
