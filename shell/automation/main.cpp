// The automation build: the application with the test-mode front end. Started with --automation
// it lets a WebDriver client drive its window; without it, it runs like the application.
#include <cstdio>
#include <string_view>

#include "lib/run.hpp"

int main(int argc, char** argv) {
  if (argc == 1) dorvel_lib::run();
  if (argc == 2 && std::string_view(argv[1]) == "--automation")
    dorvel_lib::run(dorvel::windowing::make_automation_window_system);
  std::fputs("usage: dorvel-automation [--automation]\n", stderr);
  return 2;
}
