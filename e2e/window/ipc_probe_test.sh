#!/usr/bin/env bash
# The command gate inside the real web view (run under xvfb-run): a probe page checks the secure
# origin, the frozen token, routing with it, refusal without it and that sub-frames lack it, and
# paints itself green (all held) or red.
set -euo pipefail
test_name="ipc probe test"
source "$(dirname "$0")/window_lib.sh"

centre_colour() {
  local w=${2%%x*} rest=${2#*x}
  local h=${rest%%+*}
  convert "$1" -format "%[hex:u.p{$((w / 2)),$((h - 10))}]" info:
}
decided() { local c; c=$(centre_colour "$1" "$2"); [[ $c == 00FF00* || $c == FF0000* ]]; }

start "$root/build/shell/dorvel_window_probe"
geometry=$(wait_window Dorvel)
shot=$root/build/ipc-probe-test.png
screenshot_until "$shot" "$geometry" decided
colour=$(centre_colour "$shot" "$geometry")
[[ $colour == 00FF00* ]] || fail "a check failed inside the page (screenshot: $shot)"
close_and_expect_exit Dorvel 0
echo "$test_name: passed (screenshot $shot)"
