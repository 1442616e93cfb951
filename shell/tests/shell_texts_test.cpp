/*
 * Checks shell_texts: English labels for en and en-US, Albanian labels for every other language
 * tested, including empty. It also checks that buttons shown side by side carry different Alt
 * mnemonics in both languages.
 */
#include "platform/shell_texts.hpp"

#include <gtest/gtest.h>

#include <string>

using dorvel::platform::shell_texts;
using dorvel::platform::ShellTexts;

namespace {

// The letter after "_", which Alt and that letter press.
char mnemonic(std::string_view label) {
  // Returns '\0' when there is no underscore or it is the last character, so such a label fails
  // the non-zero checks; the letter is lowercased so a difference in case cannot hide a clash.
  const auto at = label.find('_');
  return at == std::string_view::npos || at + 1 >= label.size() ? '\0' : static_cast<char>(std::tolower(label[at + 1]));
}

}  // namespace

TEST(ShellTexts, EnglishOnlyWhenTheScreensAreEnglish) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"en", "_OK"}, {"en-US", "_OK"}, {"sq", "_Në rregull"}, {"", "_Në rregull"}, {"de", "_Në rregull"},
  };
  for (const auto& [language, ok] : cases) EXPECT_EQ(shell_texts(language).ok, ok) << language;
  EXPECT_EQ(shell_texts("en").open, "_Open");
  EXPECT_EQ(shell_texts("sq").saved, "U ruajt: ");
}

// Buttons shown together answer to different Alt keys, each one of its own.
TEST(ShellTexts, ButtonsShownTogetherHaveTheirOwnAltKeys) {
  // Pointers to members let one loop compare the same pair of fields in each language's table.
  const std::pair<std::string_view ShellTexts::*, std::string_view ShellTexts::*> together[] = {
      {&ShellTexts::open, &ShellTexts::show_in_folder},
      {&ShellTexts::ok, &ShellTexts::cancel},
      {&ShellTexts::stay, &ShellTexts::close_anyway},
  };
  for (const char* language : {"sq", "en"}) {
    const ShellTexts& texts = shell_texts(language);
    for (const auto& [first, second] : together) {
      EXPECT_NE(mnemonic(texts.*first), '\0') << language << ": " << texts.*first;
      EXPECT_NE(mnemonic(texts.*second), '\0') << language << ": " << texts.*second;
      EXPECT_NE(mnemonic(texts.*first), mnemonic(texts.*second)) << language << ": " << texts.*first;
    }
  }
}
