#!/usr/bin/env bash
# The application in a real window (run under xvfb-run): it opens its window at 800 × 600, shows
# the entry page, and ends with exit code 0 when the window is closed as a window manager would.
set -euo pipefail
test_name="window test"
source "$(dirname "$0")/window_lib.sh"

# Not blank: the page has painted more than one colour into the window.
painted() { (($(convert "$1" -crop "$2" +repage -format '%k' info:) > 1)); }

start "$root/build/shell/dorvel"
geometry=$(wait_window Dorvel)
[[ $geometry == 800x600+* ]] || fail "window geometry is $geometry, not 800x600"
shot=$root/build/window-test.png
screenshot_until "$shot" "$geometry" painted
close_and_expect_exit Dorvel 0
echo "$test_name: passed ($geometry; screenshot $shot)"
