# Shared by the real-window tests (sourced): start an executable with fresh places, find its
# window, take screenshots, close it as a window manager would, and clean up.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
helper=$root/build/shell/dorvel_x_window
work=$(mktemp -d)
mkdir -p "$work/config" "$work/home" "$work/tmp"
pid=""

# group_ended: waits until no process is left of the group the application led; WebKit's web
# and network processes outlive it for a moment and write under its home. Nothing signals their
# end to this shell, which did not start them, so the group is looked at every 50 ms, for 20 s.
group_ended() {
  for _ in $(seq 1 400); do
    pgrep -g "$1" >/dev/null || return 0
    sleep 0.05
  done
  echo "$test_name: processes $(pgrep -d ' ' -g "$1") of the application still run" >&2
  return 1
}

# Every process of the application is ended and gone before its folders are removed.
cleanup() {
  local code=$?
  if [[ -n $pid ]]; then
    # Only while this shell has not reaped the application is its group id surely still its own.
    if jobs -rp | grep -qx "$pid"; then kill -KILL -- "-$pid"; fi
    wait "$pid" 2>/dev/null || true
    group_ended "$pid" || exit 1
  fi
  rm -rf "$work"
  exit "$code"
}
trap cleanup EXIT

fail() {
  echo "$test_name: $*" >&2
  cat "$work/app.log" >&2 || true
  exit 1
}

# start <executable>: runs it with its own configuration, home and temporary folders, as the
# leader of a process group of its own (setsid execs it in place: a background job leads no group).
start() {
  XDG_CONFIG_HOME=$work/config HOME=$work/home TMPDIR=$work/tmp setsid "$1" >"$work/app.log" 2>&1 &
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
  group_ended "$pid" || fail "the application's processes did not follow it"
  pid=""
  ((code == $2)) || fail "exit code $code after the window was closed, not $2"
}
