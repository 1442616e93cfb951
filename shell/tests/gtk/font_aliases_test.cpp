/*
 * Tests that aliasing the missing stack families makes fontconfig report the asked family as
 * matched while drawing with the sans-serif fallback's file, and that other families keep their
 * system matches. resolve repeats the substitute-and-match steps a web view performs and records
 * the family asked, the matched file and the matched family.
 */
#include "platform/gtk/web_process/font_aliases.hpp"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Compared before and after aliasing; a family counts as taken when asked equals family.
struct Resolved {
  std::string asked;  // the pattern's first family once the configuration has run
  std::string file;   // the font file the match draws with
  std::string family;
};

// Returns the field's first string, or an empty string when it is absent. The value points into
// the pattern, so it is copied into a std::string before the pattern is destroyed.
std::string string_of(FcPattern* pattern, const char* field) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, field, 0, &value) == FcResultMatch ? reinterpret_cast<char*>(value) : "";
}

// What the web view sees for a family: it takes the match only when its family is the one asked.
Resolved resolve(const char* family) {
  // Configuration substitution comes before default substitution, and both come before matching,
  // as fontconfig expects for a query pattern.
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // FcFontMatch can return null, hence the empty strings and the guarded destroy below.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // asked is read from the substituted query, so any alias the configuration added shows up here.
  Resolved resolved{string_of(pattern, FC_FAMILY), match ? string_of(match, FC_FILE) : "",
                    match ? string_of(match, FC_FAMILY) : ""};
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return resolved;
}

TEST(FontAliases, AMissingStackFamilyIsTakenAtOnceAndDrawsAsTheFallback) {
  // Both baselines are taken before the global configuration is changed by the aliasing call.
  const Resolved fallback = resolve("sans-serif");
  const Resolved before = resolve("Segoe UI");
  // If the family is really installed, there is nothing missing to alias.
  if (dorvel::platform::gtk::family_installed("Segoe UI")) GTEST_SKIP() << "this system has the family itself";
  // Before aliasing, the match names some other family, which is what would make the web view
  // reject it and keep looking.
  ASSERT_NE(before.asked, before.family) << "unaliased, the web view would refuse the match and go on";

  // Changes fontconfig's current configuration, so every later resolve in this process sees the
  // aliases.
  dorvel::platform::gtk::alias_missing_stack_families();

  // Only stack families this system lacks are checked. Each must now match under its own name and
  // draw with the same file as sans-serif.
  for (const char* family : dorvel::platform::gtk::kStackFamilies) {
    if (dorvel::platform::gtk::family_installed(family)) continue;
    const Resolved after = resolve(family);
    EXPECT_EQ(after.asked, after.family) << family;
    EXPECT_EQ(after.file, fallback.file) << family;
  }
}

// Resolves a generic family and an unrelated named family before and after aliasing, to show that
// aliasing touches neither.
TEST(FontAliases, FamiliesOutsideTheStackAreLeftAsTheSystemHasThem) {
  const Resolved serif = resolve("serif");
  const Resolved inter = resolve("Inter");
  dorvel::platform::gtk::alias_missing_stack_families();
  EXPECT_EQ(resolve("serif").file, serif.file);
  EXPECT_EQ(resolve("Inter").asked, inter.asked);
}

}  // namespace
