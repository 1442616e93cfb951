#!/usr/bin/env bash
# The application in a real window (run under xvfb-run): it opens its window at 800 × 600, shows
# the entry page, and ends with exit code 0 when the window is closed as a window manager would.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=$root/build/shell/dorvel
helper=$root/build/shell/dorvel_x_window
work=$(mktemp -d)
mkdir -p "$work/config" "$work/home" "$work/tmp"
pid=""
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window test: $*" >&2
  cat "$work/app.log" >&2 || true
  exit 1
}

XDG_CONFIG_HOME=$work/config HOME=$work/home TMPDIR=$work/tmp "$app" >"$work/app.log" 2>&1 &
pid=$!

geometry=$("$helper" wait Dorvel 30000) || fail "the window did not appear"
[[ $geometry == 800x600+* ]] || fail "window geometry is $geometry, not 800x600"
crop=${geometry}

# The page paints some time after the window maps: look until the window is no longer one colour.
shot=$root/build/window-test.png
colours=1
for _ in $(seq 1 150); do
  import -window root "$shot"
  colours=$(convert "$shot" -crop "$crop" +repage -format '%k' info:)
  ((colours > 1)) && break
  sleep 0.2
done
((colours > 1)) || fail "the window stayed blank (screenshot: $shot)"

"$helper" close Dorvel || fail "could not close the window"
code=0
wait "$pid" || code=$?
pid=""
((code == 0)) || fail "exit code $code after the window was closed"
echo "window test: passed ($geometry, $colours colours; screenshot $shot)"
