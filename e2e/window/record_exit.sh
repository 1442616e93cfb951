#!/usr/bin/env bash
# Started by WebKitWebDriver in place of the application, which it runs, so that the suite learns
# its pid and exit code (the driver reports neither): record_exit.sh <folder> <executable> [args…]
set -u
folder=$1
shift
# The usual umask, so that a stricter one around the suite hides no file left readable by others.
umask 022
"$@" >"$folder/app.log" 2>&1 &
app=$!
echo "$app" >"$folder/app.pid"
wait "$app"
code=$?
# Written whole, then renamed: the suite never reads half a number.
echo "$code" >"$folder/exit-code.part"
mv "$folder/exit-code.part" "$folder/exit-code"
exit "$code"
