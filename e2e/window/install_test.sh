#!/usr/bin/env bash
# Installed like a desktop application (run under xvfb-run; it starts its own session bus, as a
# desktop session has one): `cmake --install` into the run's own ~/.local lays out a valid desktop
# entry, the icons and the program; started from the entry's Exec line it opens its window, a
# second start presents that window and ends with 0, and Ctrl+Q ends the first with 0.
set -euo pipefail
if [[ -z ${DORVEL_TEST_SESSION_BUS:-} ]]; then
  DORVEL_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
test_name="install test"
source "$(dirname "$0")/window_lib.sh"
# No accessibility bus is started for the windows of this test.
export NO_AT_BRIDGE=1

prefix=$work/home/.local
entry=$prefix/share/applications/com.maelwick.dorvel.desktop
cmake --install "$root/build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed: $(cat "$work/install.log")"

desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Name=Dorvel' "$entry" || fail "the entry's name is not Dorvel"
grep -qx 'Icon=com.maelwick.dorvel' "$entry" || fail "the entry's icon is not com.maelwick.dorvel"
for size in 32 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/com.maelwick.dorvel.png
  [[ $(identify -format '%wx%h' "$icon" 2>/dev/null) == "${size}x${size}" ]] || fail "no ${size}px icon at $icon"
done

# The Exec line is the quoted program alone.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=${exec_line#\"}
program=${program%\"}
[[ $program == "$prefix/lib/dorvel/dorvel" && -x $program ]] || fail "Exec names $exec_line"
[[ -f $prefix/lib/dorvel/web-process/libdorvel-web-process.so ]] || fail "no web-process folder beside the program"

start "$program"
wait_window Dorvel >/dev/null

second=0
XDG_CONFIG_HOME=$work/config HOME=$work/home TMPDIR=$work/tmp timeout 30 "$program" >"$work/second.log" 2>&1 || second=$?
((second == 0)) || fail "the second start ended with $second: $(cat "$work/second.log")"
kill -0 "$pid" 2>/dev/null || fail "the first instance ended when the second started"
windows=$(xdotool search --onlyvisible --name '^Dorvel$' | wc -l)
((windows == 1)) || fail "$windows windows titled Dorvel, not one"

window=$(xdotool search --onlyvisible --name '^Dorvel$')
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
code=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "Ctrl+Q did not end the application"
wait "$pid" || code=$?
pid=""
((code == 0)) || fail "exit code $code after Ctrl+Q, not 0"
echo "$test_name: passed"
