#!/usr/bin/env bash
# Every start shows the window or ends with 101 and a message, within about 30 s, and a start never
# waits for an instance that is ending (run under xvfb-run). It runs in a network of its own, where
# a peer on the analytics service's loopback port swallows what it is sent, and with a session bus
# of its own.
set -euo pipefail
if [[ -z ${DORVEL_TEST_OWN_NETWORK:-} ]]; then
  DORVEL_TEST_OWN_NETWORK=1 exec unshare -n dbus-run-session -- bash "$0" "$@"
fi
test_name="startup test"
source "$(dirname "$0")/window_lib.sh"
ip link set lo up
# The accessibility bridge is what waits on a silent bus; the last part turns it off again.
unset NO_AT_BRIDGE
program=$root/build/shell/dorvel

# Not blank: the page has painted more than one colour into the window.
painted() { (($(convert "$1" -crop "$2" +repage -format '%k' info:) > 1)); }

helpers=()
trap 'code=$?; ((${#helpers[@]})) && kill "${helpers[@]}" 2>/dev/null; (exit $code); cleanup' EXIT

# A peer that takes every connection on the socket address given and never says a word.
swallow() {
  python3 -c '
import socket, sys
family, address = (socket.AF_UNIX, sys.argv[1]) if sys.argv[1].startswith("/") else (socket.AF_INET, ("127.0.0.1", int(sys.argv[1])))
server = socket.socket(family)
server.bind(address)
server.listen(64)
print("listening", flush=True)
held = []
while True:
    held.append(server.accept()[0])
' "$1" >"$work/swallow-$2.log" &
  helpers+=($!)
  for _ in $(seq 1 100); do
    grep -q listening "$work/swallow-$2.log" && return 0
    sleep 0.05
  done
  fail "the silent peer on $1 did not start"
}

# expect_failed_start <what> <pattern>: the started application ends with 101 within 40 s, having
# said on standard error what matches the pattern.
expect_failed_start() {
  timeout 40 tail --pid="$pid" -f /dev/null || fail "$1: still starting after 40 s"
  local code=0
  wait "$pid" || code=$?
  group_ended "$pid" || fail "$1: the application's processes did not follow it"
  pid=""
  ((code == 101)) || fail "$1: exit code $code, not 101"
  grep -q "$2" "$work/app.log" || fail "$1: no message on standard error matching '$2'"
}

# No font at all: the window could show no text, so the start fails and says why.
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
  "$work/font-cache" >"$work/no-fonts.conf"
FONTCONFIG_FILE=$work/no-fonts.conf start "$program"
expect_failed_start "with no fonts" "no fonts are installed"

# A session bus that accepts and never answers holds the toolkit's start; the start gives up.
swallow "$work/silent-bus" bus
started=$(date +%s)
DBUS_SESSION_BUS_ADDRESS=unix:path=$work/silent-bus start "$program"
expect_failed_start "with a silent session bus" "the start did not finish within 30 s"
took=$(($(date +%s) - started))
((took <= 35)) || fail "the start with a silent session bus took $took s"

# The window closed, the first instance still sends its last usage events to a peer that never
# answers; a second start meanwhile is the new instance and shows its window.
export NO_AT_BRIDGE=1
swallow 9 analytics
start "$program"
geometry=$(wait_window Dorvel)
# Home drawn: its start events are queued by then.
screenshot_until "$work/first.png" "$geometry" painted
first=$pid
"$helper" close Dorvel || fail "could not close the first window"
for _ in $(seq 1 200); do
  xdotool search --onlyvisible --name '^Dorvel$' >/dev/null || break
  sleep 0.05
done
kill -0 "$first" 2>/dev/null || fail "the first instance ended with its window: there is nothing to start beside"
start "$program"
wait_window Dorvel >/dev/null
kill -0 "$first" 2>/dev/null || fail "the second start showed its window only once the first instance had ended"
kill -0 "$pid" 2>/dev/null || fail "the second start ended instead of showing its window: $(cat "$work/app.log")"
code=0
timeout 20 tail --pid="$first" -f /dev/null || fail "the first instance still runs 20 s after its window closed"
wait "$first" || code=$?
group_ended "$first" || fail "the first instance's processes did not follow it"
((code == 0)) || fail "the first instance ended with $code, not 0"
close_and_expect_exit Dorvel 0
echo "$test_name: passed (the silent bus ended the start after $took s)"
