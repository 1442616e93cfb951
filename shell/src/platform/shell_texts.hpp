#pragma once
// The words of the shell's own dialogs and notices, in the screens' language.
#include <string_view>

namespace dorvel::platform {

// Button labels mark their Alt key with "_".
struct ShellTexts {
  // The notice that tells where a download went.
  std::string_view saved;        // before the file's name
  std::string_view failed;       // before the name of a download that failed
  std::string_view no_space;     // below that, when the disk had no room for it
  std::string_view open_failed;  // before the name of a file no application would open
  std::string_view open;
  std::string_view show_in_folder;
  // The page's alert, confirm and prompt.
  std::string_view ok;
  std::string_view cancel;
  // The question before closing a page that holds unsaved work; the page words the question.
  std::string_view stay;
  std::string_view close_anyway;
  // Why the desktop should not log out while the page holds unsaved work.
  std::string_view unsaved_work;
  // Over the window whose page stopped again and again, and is not started again unasked.
  std::string_view window_keeps_stopping;
  std::string_view try_again;
};

// English when the screens are in English, else Albanian, their first language.
const ShellTexts& shell_texts(std::string_view language);

}  // namespace dorvel::platform
