/*
 * Holds the shell's dialog and notice words in two constant tables and picks one by the prefix of
 * the language tag.
 */
#include "platform/shell_texts.hpp"

namespace dorvel::platform {

namespace {

// Designated initialisers must follow the member order of ShellTexts, and a member left out stays
// an empty view.
constexpr ShellTexts kAlbanian{
    .saved = "U ruajt: ",
    .failed = "Shkarkimi dështoi: ",
    .no_space = "Nuk ka vend të mjaftueshëm në disk.",
    .open_failed = "Nuk u hap: ",
    .open = "_Hap",
    .show_in_folder = "Shfaq në _dosje",
    .ok = "_Në rregull",
    .cancel = "_Anulo",
    .stay = "_Qëndro",
    .close_anyway = "_Mbyll gjithsesi",
    .unsaved_work = "Dorvel ka të dhëna që nuk janë ruajtur",
    .window_keeps_stopping = "Dritarja u ndal papritur disa herë radhazi.",
    .try_again = "_Provo përsëri",
};
constexpr ShellTexts kEnglish{
    .saved = "Saved: ",
    .failed = "Download failed: ",
    .no_space = "There is not enough space on the disk.",
    .open_failed = "Could not open: ",
    .open = "_Open",
    .show_in_folder = "Show in _folder",
    .ok = "_OK",
    .cancel = "_Cancel",
    .stay = "_Stay",
    .close_anyway = "Close _anyway",
    .unsaved_work = "Dorvel has changes that have not been saved",
    .window_keeps_stopping = "The window stopped unexpectedly several times in a row.",
    .try_again = "_Try again",
};

}  // namespace

const ShellTexts& shell_texts(std::string_view language) {
  // The test is case-sensitive and checks only the prefix: "en" and "en-GB" give English, while
  // "EN" gives Albanian.
  return language.starts_with("en") ? kEnglish : kAlbanian;
}

}  // namespace dorvel::platform
