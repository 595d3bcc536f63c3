#!/usr/bin/env bash
# The real binary in tmux for what only a real terminal shows: a defaults file that
# changes the next start, a catalog named in lower case, the DOS shell handing the
# terminal over and back, and LPT1 going to a file.
set -euo pipefail
DEXLO=${1:?usage: features_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT
cp "$here/expected/CATALOG.CAT" "$work/MyCat.Cat"

# open_view: starts dexlo on mycat.cat and opens the View screen.
open_view() {
  start_dexlo "$work" mycat.cat
  wait_for "Press any key to continue"; key x
  wait_for "Read Catalog from disk"; key Enter; wait_for "View  Update"
  key v; wait_for "Entries:    40"
}

# leave_view: back to the main menu and out through the exit box.
leave_view() {
  key Escape; wait_for "View  Update"
  key Escape; wait_for "EXIT TO DOS"; key y; wait_exit
}

# --- a defaults file with Title-screen off and other colours and catalog name -----
cp "$here/expected/DEXLO.DEF" "$work/DEXLO.DEF"
sed -i '1s/.*/MYCAT.CAT\r/; 2s/.*/1\r/; 11s/.*/0\r/' "$work/DEXLO.DEF"   # blue screen, no title
start_dexlo "$work"
wait_for "Read Catalog from disk"
on_screen "Press any key to continue" && fail "title screen shown with Title-screen off"
expect_row 10 "(default=MYCAT.CAT   )"
# The screen background is blue (colour 1): the top rows carry SGR 44.
tm capture-pane -e -p -t "$E2E_SESSION" | head -n 3 | grep -q '\[44m' || fail "screen background not blue"
key Escape; wait_for "View  Update"
key Escape; wait_for "EXIT TO DOS"; key y; wait_exit
rm "$work/DEXLO.DEF"

# --- a catalog named in lower case is found whatever the case of its file name -----
start_dexlo "$work" mycat.cat
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"
expect_row 10 "(default=MYCAT.CAT   )"
key Enter; wait_for "View  Update"
key v; wait_for "Entries:    40"
leave_view

# --- the DOS shell: COMSPEC runs, the View screen comes back as it was --------------
printf '#!/bin/sh\ntouch "%s/shell-ran"\n' "$work" > "$work/shell.sh"
chmod +x "$work/shell.sh"
E2E_ENV="COMSPEC=$work/shell.sh"
open_view
key i; wait_for "Volume: D:\\DATA"
before=$(screen_text)
key o; wait_idle
[ -f "$work/shell-ran" ] || fail "COMSPEC did not run"
screen_is() { [ "$(screen_text)" = "$before" ]; }
until_true "the View screen to come back as it was" screen_is
leave_view

# --- a missing COMSPEC shows its DOS code -------------------------------------------
E2E_ENV="COMSPEC=$work/no-such-shell"
open_view
key o; wait_idle
code_shown() { row 13 | grep -qE '^ {21}2'; }
until_true "DOS code 2 at column 22 of row 13" code_shown
key Enter
leave_view

# --- LPT1 to a file: set-up bytes, the listing, the closing form feed ---------------
E2E_ENV="DEXLO_PRINTER=$work/lpt1.prn"
open_view
key p; wait_for "Print Catalog"
key "*"; wait_for "Enter set-up string to be sent to printer"
type_text '#27 E'; key Enter
key p; wait_for "27 69"   # the new string is shown when the box opens again
key y; wait_idle
head -c 2 "$work/lpt1.prn" | cmp -s - <(printf '\033E') || fail "set-up bytes not first"
[ "$(tail -c 1 "$work/lpt1.prn" | od -An -tx1 | tr -d ' ')" = 0c ] || fail "no form feed at the end"
grep -q "CATALOG LIST of MYCAT.CAT" "$work/lpt1.prn" || fail "listing not printed"
leave_view
echo "features checked"
