/*
 * Finds the family the system resolves sans-serif to and, for each family of the toolkit's stack
 * that fontconfig lists no font for, loads a rule into the current configuration that rewrites a
 * request for that family into the resolved one. The rules form one fontconfig XML document, with
 * the names escaped, parsed from memory. Nothing is loaded when every family is installed or
 * sans-serif resolves to no family name.
 */
#include "platform/gtk/web_process/font_aliases.hpp"

#include <fontconfig/fontconfig.h>

#include <string>

namespace dorvel::platform::gtk {

namespace {

// The family the system draws `sans-serif` in.
std::string sans_serif_family(FcConfig* config) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  // Both the configuration's substitutions and the default ones run before matching, since
  // fontconfig matches a fully substituted pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string family;
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<char*>(name);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

// Only &, < and > are replaced, because the names go into element text, where quotes need no
// escape.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

bool family_installed(const char* family) {
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
  FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
  // A null result and an empty set both count as not installed.
  const bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  return found;
}

void alias_missing_stack_families() {
  FcConfig* config = FcConfigGetCurrent();
  if (!config) return;
  const std::string target = sans_serif_family(config);
  if (target.empty()) return;
  std::string rules;
  for (const char* family : kStackFamilies) {
    if (family_installed(family)) continue;
    rules += "<match target=\"pattern\"><test name=\"family\"><string>" + escaped(family) +
             "</string></test><edit name=\"family\" mode=\"assign\" binding=\"same\"><string>" + escaped(target) +
             "</string></edit></match>";
  }
  if (rules.empty()) return;
  const std::string document = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>" +
                               rules + "</fontconfig>";
  // Should the rules not load, the look-ups only stay slow.
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(document.c_str()), FcFalse);
}

}  // namespace dorvel::platform::gtk
