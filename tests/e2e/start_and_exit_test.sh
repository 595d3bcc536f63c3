#!/usr/bin/env bash
# The real binary at its edges: the first screens and the way out, a screen that is
# not sent again when it did not change, what is refused before the screen is
# touched, and the command-line faces that never touch it.
set -euo pipefail
DEXLO=${1:?usage: start_and_exit_test.sh DEXLO_BINARY VERSION}
VERSION=${2:?usage: start_and_exit_test.sh DEXLO_BINARY VERSION}
here="$(cd "$(dirname "$0")" && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT

# --- title screen, Read box, main menu, exit box; the terminal left clean ---------
start_dexlo "$work"
wait_for "Press any key to continue"
[[ "$(row 17)" == "  Notice:"* ]] || fail "row 17 does not start with the notice"
[[ "$(row 3)" == "                        ╔═══╗"* ]] || fail "the name does not start at column 25 of row 3"
key x; wait_for "Read Catalog from disk"
on_screen "CATALOG.CAT" || fail "no default catalog name"
key Escape; wait_for "<ESC> to quit"
expect_row_is 23 "  View  Update  Delete-volumes  Set-defaults"
row_has 2 "Mem Free: 6710" || fail "no memory indicator"
key Escape; wait_for "EXIT TO DOS"
on_screen "Confirm: (Y/N)?" || fail "no confirmation"
key y; wait_exit
[ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
for n in $(seq 1 24); do row_is "$n" "" || fail "row $n not cleared at exit"; done
[ "$(tm display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}')" = "0,0" ] || fail "cursor not at the top left"
[ ! -s "$work/.stderr" ] || fail "stderr: $(cat "$work/.stderr")"

# --- a screen that did not change is not sent again ---------------------------------
start_dexlo "$work"
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"; key Escape
wait_for "<ESC> to quit"; wait_idle
tm pipe-pane -o -t "$E2E_SESSION" "cat >> '$work/sent.txt'"
key q                                   # redraws the menu as it stands
key Escape; wait_for "EXIT TO DOS"; wait_idle
tm pipe-pane -t "$E2E_SESSION"
sent=$(wc -c < "$work/sent.txt")
((sent < 600)) || fail "$sent bytes sent: only the exit box is painted"
! grep -q View "$work/sent.txt" || fail "the menu line was sent again"
key y; wait_exit

# --- refused before the screen is touched: one line on stderr, status 1 ------------
refused() {  # COLS ROWS ENV MESSAGE
  E2E_COLS=$1 E2E_ROWS=$2 E2E_ENV=$3 start_dexlo "$work"
  wait_exit
  [ "$(exit_status)" = 1 ] || fail "$4: exit status $(exit_status)"
  grep -qF -- "$4" "$work/.stderr" || fail "$4 not in: $(cat "$work/.stderr")"
  [ "$(wc -l < "$work/.stderr")" = 1 ] || fail "$4: more than one line: $(cat "$work/.stderr")"
  [ -z "$(screen_text | tr -d ' \n')" ] || fail "$4: the screen was touched"
}
refused 70 20 "" "80 x 25"
refused 80 24 "" "80 x 25"
refused 80 25 "DEXLO_HEAP=lots" "DEXLO_HEAP"
refused 80 25 "DEXLO_DRIVES=nonsense" "DEXLO_DRIVES"

# --- faces that never touch the screen ---------------------------------------------
help=$("$DEXLO" --help; echo "status=$?")
[[ "$help" == "Usage: dexlo [--drive L=PATH]"* ]] || fail "help: $help"
grep -q DEXLO_HEAP <<<"$help" || fail "help lacks DEXLO_HEAP"
grep -q "status=0" <<<"$help" || fail "help status"
version=$("$DEXLO" --version; echo "status=$?")
[ "$(head -1 <<<"$version")" = "dexlo $VERSION" ] || fail "version: $version"
[[ "$(sed -n 2p <<<"$version")" == "built with ncursesw "*", libarchive "* ]] || fail "version libraries: $version"
[ "$(tail -1 <<<"$version")" = "status=0" ] || fail "version status: $version"
none=$("$DEXLO" </dev/null 2>&1; echo "status=$?")
grep -q "needs a terminal" <<<"$none" && grep -q "status=1" <<<"$none" || fail "no terminal: $none"
bad=$("$DEXLO" --drive nonsense 2>&1; echo "status=$?")
grep -q -- "--drive needs L=PATH" <<<"$bad" && grep -q "status=2" <<<"$bad" || fail "bad option: $bad"
echo "start and exit checked"
