#!/usr/bin/env bash
# The screen and `add` on one catalog, in tmux: an add started while the screen's
# Write holds the catalog's lock waits, then adds to the file the screen wrote; a
# Write while another holds the lock says who, and Esc calls it off.
set -euo pipefail
DEXLO=${1:?usage: screen_writers_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
for tool in tmux mformat flock; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
export MTOOLS_SKIP_CHECK=1
unset DEXLO_DRIVES DEXLO_HEAP

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT
cp "$src/platform/media/fixtures/label360.img" "$work/a.img"   # labelled DEXLO TEST
mformat -C -f 160 -v SECOND -i "$work/b.img" ::
mformat -C -f 160 -v THIRD -i "$work/c.img" ::
volumes() { "$DEXLO" export "$work/CATALOG.CAT" --format csv | grep '^volume,' | cut -d, -f2 | sort | tr '\n' ' '; }

# A catalog with text behind its end: the screen's Write keeps it as CATALOG.BAK first
# and says so, holding the lock until that notice is dismissed.
"$DEXLO" add --quiet "$work/CATALOG.CAT" "$work/c.img"
printf '\032junk' >> "$work/CATALOG.CAT"

start_dexlo "$work" --drive A=a.img
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"; key Enter
wait_for "CATALOG.CAT is cut short: what was read is kept"; key x
wait_for "View  Update"
key u; wait_for "Read disks into catalog"
key a Enter; wait_for "Last Vol. Read: DEXLO TEST"
key Escape; wait_for "View  Update"
key w; wait_for "Write Catalog to disk"
key Enter
wait_for "Unreadable catalog kept as CATALOG.BAK"

(cd "$work" && "$DEXLO" add CATALOG.CAT b.img > add.out 2> add.err; echo $? > add.status) &
waiting_add() { grep -qs "^dexlo add: waiting for CATALOG.CAT (dexlo, pid [0-9]* on " "$work/add.err"; }
until_true "add to wait for the screen" waiting_add
[ ! -e "$work/add.status" ] || fail "add did not wait: $(cat "$work/add.err")"
key x
wait_for "View  Update"
until_true "add to end" test -s "$work/add.status"
[ "$(cat "$work/add.status")" = 0 ] || fail "add after the wait: $(cat "$work/add.err")"
[ "$(volumes)" = "DEXLO TEST SECOND THIRD " ] || fail "volumes after the screen and add: $(volumes)"

# --- a Write while another holds the lock ----------------------------------------------
cp "$work/CATALOG.CAT" "$work/KEEP.CAT"
key u; wait_for "Read disks into catalog"
key a Enter; wait_for "U: Update"; key u
wait_for "Last Vol. Read: DEXLO TEST"
key Escape; wait_for "View  Update"
printf '4242 otherhost dexlo add\n' > "$work/CATALOG.LCK"
exec 9<> "$work/CATALOG.LCK"
flock -x 9   # this shell holds the lock
key w; wait_for "Write Catalog to disk"
key Enter
wait_for "CATALOG.CAT was changed by another program. Replace it? (Y/N)"   # by the add
key y
expect_row 23 "CATALOG.CAT is being written by dexlo add (pid 4242 on otherhost)"
expect_row 24 "Waiting...  <ESC> to cancel"
tm send-keys -t "$E2E_SESSION" Escape
wait_for "View  Update"
exec 9>&-
cmp -s "$work/CATALOG.CAT" "$work/KEEP.CAT" || fail "the Write called off wrote the catalog"
key Escape; wait_for "do you wish to save it"; key n
wait_for "EXIT TO DOS"; key y; wait_exit
echo "screen writers: all passed"
