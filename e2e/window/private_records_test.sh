#!/usr/bin/env bash
# The practice's records are the user's alone (run under xvfb-run): started as a new user would,
# the application makes its configuration directory 0700 and patients.db, -wal and -shm 0600;
# a directory and database that an older version left 0755 and 0644 are narrowed at the next
# start, and the application still opens and writes its database.
set -euo pipefail
test_name="private records test"
source "$(dirname "$0")/window_lib.sh"
umask 022  # the usual one, so that a stricter one around the test hides nothing

config=$work/config/com.maelwick.dorvel
db=$config/patients.db

mode() { stat -c %a "$1"; }
device_id() { sqlite3 "$db" "SELECT value FROM settings WHERE key = 'device_id'" 2>/dev/null || true; }

# The page opens the database at start, which stores a device identifier.
wait_device_id() {
  for _ in $(seq 1 150); do
    [[ -n $(device_id) ]] && return 0
    sleep 0.2
  done
  fail "the page never wrote its database"
}

expect_mode() {
  [[ $(mode "$1") == "$2" ]] || fail "$1 has mode $(mode "$1"), not $2"
}

parent_mode=$(mode "$work/config")
start "$root/build/shell/dorvel"
wait_window Dorvel >/dev/null
wait_device_id
expect_mode "$config" 700
for file in "$db" "$db-wal" "$db-shm"; do expect_mode "$file" 600; done
expect_mode "$work/config" "$parent_mode"  # the parents are not the application's to change
close_and_expect_exit Dorvel 0

# As an older version left them; an empty identifier is replaced at the next opening.
chmod 755 "$config"
chmod 644 "$db"
sqlite3 "$db" "UPDATE settings SET value = '' WHERE key = 'device_id'"
start "$root/build/shell/dorvel"
wait_window Dorvel >/dev/null
wait_device_id
expect_mode "$config" 700
for file in "$db" "$db-wal" "$db-shm"; do expect_mode "$file" 600; done
close_and_expect_exit Dorvel 0
echo "$test_name: passed"
