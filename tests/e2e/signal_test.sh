#!/usr/bin/env bash
# Signals on the real binary in tmux: SIGHUP with unsaved changes gives the terminal
# back and keeps the changes in CATALOG.RCV, with no temporary file left; the next
# start says so, CATALOG.RCV reads back and is written under the catalog's own name;
# a terminal that closes keeps the changes the same way, under the next free name;
# SIGTERM inside a member's decompression (a bomb being read) ends the run soon.
set -euo pipefail
DEXLO=${1:?usage: signal_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT
cp "$src/platform/media/fixtures/label360.img" "$work/a.img"   # labelled DEXLO TEST
notice="Unsaved changes of CATALOG.CAT were kept in CATALOG.RCV"

no_temp_files() {
  if ls -A "$work" | grep -q '^\.dexlo-'; then fail "a temporary file was left: $(ls -A "$work")"; fi
}

# --- 1. a diskette read into a new catalog, then SIGHUP at the main menu -----------
start_dexlo "$work" --drive A=a.img
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"; key Enter
wait_for "New File? (Y/N)"; key y
wait_for "View  Update"
key u; wait_for "Read disks into catalog"
key a Enter; wait_for "Last Vol. Read: DEXLO TEST"
key Escape; wait_for "View  Update"
wait_idle
E2E_PID=$(dexlo_pid)
kill -HUP "$E2E_PID"
wait_exit "$work"
[ "$(cat "$work/.status")" = 129 ] || fail "exit status $(cat "$work/.status") after SIGHUP, not 129"
[ -s "$work/CATALOG.RCV" ] || fail "no CATALOG.RCV"
[ ! -e "$work/CATALOG.CAT" ] || fail "CATALOG.CAT was written"
no_temp_files
# The terminal is given back: rows 1 to 24 cleared, the cursor shown at the top left.
[ -z "$(screen_text | head -n 24 | tr -d ' \n')" ] || fail "the screen was not cleared"
[ "$(tm display-message -p -t "$E2E_SESSION" '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "1 0 0" ] ||
  fail "cursor not shown at the top left"

# --- 2. the next start says where the changes are; they read back -------------------
start_dexlo "$work" --drive A=a.img
wait_for "Press any key to continue"; key x
wait_for "$notice"
expect_row 24 "Previous operation was aborted"
key x
wait_for "Read Catalog from disk"
screen_text | grep -qF "$notice" && fail "the notice stayed in the Read box"
type_text CATALOG.RCV; key Enter
wait_for "View  Update"
key v; wait_for "Entries:    15"
key Escape; wait_for "View  Update"
sleep 2   # DOS file times count in 2 seconds: the catalog is written after the .RCV
key w; wait_for "Write Catalog to disk"
type_text CATALOG.CAT; key Enter
wait_for "View  Update"
cmp -s "$work/CATALOG.CAT" "$work/CATALOG.RCV" || fail "CATALOG.CAT differs from CATALOG.RCV"
key Escape; wait_for "EXIT TO DOS"; key y; wait_exit "$work"
[ "$(cat "$work/.status")" = 0 ] || fail "exit status $(cat "$work/.status") after a normal exit"

# --- 3. once saved under its own name, the next start says nothing ------------------
start_dexlo "$work" --drive A=a.img
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"
screen_text | grep -qF "Unsaved changes" && fail "notice though the catalog is newer than CATALOG.RCV"
key Enter; wait_for "View  Update"

# --- 4. a comment, then the terminal closes (a real hang-up) ------------------------
key v; wait_for "Entries:    15"
key c; type_text "kept"; key Enter
wait_idle
E2E_PID=$(dexlo_pid)
tm kill-session -t "$E2E_SESSION"
# CATALOG.RCV is still there (its changes were saved since): a recovery file is never
# replaced while a name is free, so this one is CATALOG.RC1.
for ((i = 0; i < 100; i++)); do
  grep -q '^kept' "$work/CATALOG.RC1" 2>/dev/null && break
  sleep 0.05
done
grep -q '^kept' "$work/CATALOG.RC1" 2>/dev/null || fail "the comment was not kept when the terminal closed"
cmp -s "$work/CATALOG.CAT" "$work/CATALOG.RCV" || fail "the older recovery file was replaced"
for ((i = 0; i < 100; i++)); do [ -d "/proc/$E2E_PID" ] || break; sleep 0.05; done
[ ! -d "/proc/$E2E_PID" ] || fail "dexlo did not end when its terminal closed"
no_temp_files
# --- 5. SIGTERM while Update reads a bomb: served inside the decompression -----------
# STOPBOMB.ZIP decompresses 4 GiB (seconds of work); the run ends by the signal well
# within 2 s (loosely: the read asks every MiB), the catalog file as it was.
mkdir "$work/bomb"
cp "$src/archive/fixtures/nest/bombs/STOPBOMB.ZIP" "$work/bomb/"
cp "$work/CATALOG.CAT" "$work/before.cat"
start_dexlo "$work" --drive "A=$work/bomb"
wait_for "Press any key to continue"; key x
wait_for "were kept in CATALOG.RC1"; key x   # the hang-up of part 4
wait_for "Read Catalog from disk"; key Enter
wait_for "View  Update"
key u; wait_for "Read disks into catalog"
key a Enter; wait_for "Reading Volume in drive A:"
sleep 0.5
E2E_PID=$(dexlo_pid)
sent=$(date +%s%N)
kill -TERM "$E2E_PID"
for ((i = 0; i < 100; i++)); do [ -d "/proc/$E2E_PID" ] || break; sleep 0.02; done
took=$((($(date +%s%N) - sent) / 1000000))
[ ! -d "/proc/$E2E_PID" ] || fail "dexlo did not end within 2 s of SIGTERM during the read"
[ "$took" -le 2000 ] || fail "dexlo took $took ms to end after SIGTERM"
wait_exit "$work"
[ "$(cat "$work/.status")" = 143 ] || fail "exit status $(cat "$work/.status") after SIGTERM, not 143"
cmp -s "$work/CATALOG.CAT" "$work/before.cat" || fail "the catalog changed after SIGTERM"
no_temp_files
echo "signals checked"
