# Shared by the real-window tests (sourced): start an executable with fresh places, find its
# window, take screenshots, close it as a window manager would, and clean up.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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
  echo "$test_name: $*" >&2
  cat "$work/app.log" >&2 || true
  exit 1
}

# start <executable>: runs it with its own configuration, home and temporary folders.
start() {
  XDG_CONFIG_HOME=$work/config HOME=$work/home TMPDIR=$work/tmp "$1" >"$work/app.log" 2>&1 &
  pid=$!
}

# wait_window <title>: prints the window's geometry WxH+X+Y once it is mapped.
wait_window() {
  "$helper" wait "$1" 30000 || fail "no window titled $1 appeared"
}

# screenshot_until <file> <geometry> <predicate>: screenshots the root window until the
# predicate, given the file and geometry, holds; fails after 30 s.
screenshot_until() {
  local shot=$1 geometry=$2 predicate=$3
  for _ in $(seq 1 150); do
    import -window root "$shot"
    "$predicate" "$shot" "$geometry" && return 0
    sleep 0.2
  done
  fail "the window never showed what was expected (screenshot: $shot)"
}

# close_and_expect_exit <title> <code>
close_and_expect_exit() {
  "$helper" close "$1" || fail "could not close the window"
  local code=0
  wait "$pid" || code=$?
  pid=""
  ((code == $2)) || fail "exit code $code after the window was closed, not $2"
}
