#!/usr/bin/env bash
# The command gate inside the real web view (run under xvfb-run): a probe page checks the secure
# origin, the frozen token, routing with it, refusal without it and that sub-frames lack it, and
# paints itself red when one fails. When all hold it raises an alert, which must come up as a
# dialog over the window, and the page goes on (blue) once the dialog is closed.
set -euo pipefail
test_name="ipc probe test"
source "$(dirname "$0")/window_lib.sh"

# The colour of one pixel near the bottom of the page, below the printed results.
page_colour() {
  local w=${2%%x*} rest=${2#*x}
  local h=${rest%%+*}
  convert "$1" -format "%[hex:u.p{$((w / 2)),$((h - 10))}]" info:
}
resumed() { [[ $(page_colour "$1" "$2") == 0000FF* ]]; }

start "$root/build/shell/dorvel_window_probe"
geometry=$(wait_window Dorvel)
shot=$root/build/ipc-probe-test.png
# The page raises its alert only when every check held.
if ! dialog=$("$helper" wait-dialog Dorvel 30000); then
  import -window root "$shot"
  fail "no alert dialog: a check failed inside the page or the alert was not shown (screenshot: $shot)"
fi
"$helper" close-id "$dialog" || fail "could not close the alert"
screenshot_until "$shot" "$geometry" resumed
close_and_expect_exit Dorvel 0
echo "$test_name: passed (screenshot $shot)"
