#!/usr/bin/env bash
# A terminal user's habits on the real binary in tmux: pasting into a text field and
# into a menu, starting after shell output, a terminal that cannot place the cursor,
# and printer commands that are slow or stop reading.
set -euo pipefail
DEXLO=${1:?usage: terminal_habits_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT

# big_catalog FILE N: a catalog of one volume BIG: whose root holds F0001.TXT ... N,
# so that its listing is larger than what a printer command's pipe holds.
big_catalog() {
  local file=$1 n=$2 i flags
  {
    printf '24        0 0 FFTBIG:\r\n0        0 0 TFT\r\nBIG:\r\n'
    for ((i = 1; i <= n; i++)); do
      flags=FTF
      ((i < n)) || flags=FFF
      printf '32 %8d 10785 %sF%04d.TXT\r\n' "$i" "$flags" "$i"
    done
  } > "$file"
}
big_catalog "$work/CATALOG.CAT" 300

# open_catalog: starts dexlo in the work directory and reads CATALOG.CAT.
open_catalog() {
  start_dexlo "$work"
  wait_for "Press any key to continue"; key x
  wait_for "Read Catalog from disk"; key Enter
  wait_for "View  Update"
}

leave() {
  key Escape; wait_for "EXIT TO DOS"; key y; wait_exit
  [ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
}

now_ms() { date +%s%3N; }

# --- a paste into a menu is dropped; into a comment it is typed whole --------------
open_catalog
paste_text "v"                          # V would open the View
tm send-keys -t "$E2E_SESSION" u        # the same key wait takes U
wait_for "Read disks into catalog"
key Escape; wait_for "View  Update"
key v; wait_for "Entries:   300"
key i; wait_for "Volume: BIG "
key c
comment='Pasted whole: the quick brown fox jumps over the lazy dog, 0123456789'
paste_text "$comment"$'\n''a second line that the line break drops'
wait_idle
expect_row 11 "${comment:0:40}"
expect_row 12 "${comment:40}"
key Enter
key w; wait_for "Write Catalog to disk"; key Enter; wait_idle
grep -qxF -- "$comment"$'\r' "$work/CATALOG.CAT" || fail "the comment written is not the paste"
key Escape; wait_for "View  Update"
leave

# --- started after shell output, no row keeps the shell's text --------------------
E2E_BEFORE="seq 1 30;" start_dexlo "$work"
wait_for "Press any key to continue"
expect_row_is 1 ""
key x; wait_for "Read Catalog from disk"
expect_row_is 1 ""
key Escape; wait_for "View  Update"
leave

# --- a terminal without cursor addressing is refused, as an unknown one is ---------
for term in dumb no-such-terminal; do
  E2E_ENV="TERM=$term" start_dexlo "$work"
  wait_exit
  [ "$(exit_status)" = 1 ] || fail "TERM=$term: exit status $(exit_status)"
  grep -qF "\"$term\" (TERM)" "$work/.stderr" || fail "TERM=$term: $(cat "$work/.stderr")"
  [ "$(wc -l < "$work/.stderr")" = 1 ] || fail "TERM=$term: more than one line: $(cat "$work/.stderr")"
  [ -z "$(screen_text | tr -d ' \n')" ] || fail "TERM=$term: the screen was touched"
done

# --- a slow printer command: "Printing..." stays while it reads --------------------
E2E_ENV="DEXLO_PRINTER='|sleep 2; cat > $work/printed.prn'" open_catalog
key v; wait_for "Entries:   300"
key p; wait_for "Print Catalog"
key y
printing_shown() { on_screen "Printing..." && row_is 23 "" && row_is 24 ""; }
until_true "Printing... with rows 23 and 24 cleared" printing_shown
wait_gone "Printing..."
key Escape; wait_for "View  Update"
leave
wait_file "$work/printed.prn" "F0300.TXT"
[ "$(tail -c 1 "$work/printed.prn" | od -An -tx1 | tr -d ' ')" = 0c ] || fail "the listing did not reach its end"

# --- a printer command that stops reading: not ready after 10 s, Esc gives up ------
E2E_ENV="DEXLO_PRINTER='|exec sleep 60'" open_catalog
key v; wait_for "Entries:   300"
key p; wait_for "Print Catalog"
key y; wait_for "Printing..."
start=$(now_ms)
E2E_LIMIT=15 wait_for "PRINTER NOT READY"
(($(now_ms) - start >= 9000)) || fail "not ready before 10 s without progress"
key Escape; wait_for "Info  Comments"
key Escape; wait_for "View  Update"
key Escape; wait_for "EXIT TO DOS"
key y
start=$(now_ms)
wait_exit
(($(now_ms) - start < 4000)) || fail "exit waited for the printer command more than 2 s"
echo "habits checked"
