#!/usr/bin/env bash
# The real binary in tmux on damaged input: an image whose 8.3 names and label hold
# CR, LF and ^Z is catalogued, written and read back whole; a catalog that reads only
# in part is kept as CATALOG.BAK before the next Write replaces it.
set -euo pipefail
DEXLO=${1:?usage: damage_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT

# start_new: starts dexlo with a new CATALOG.CAT and drive A on IMAGE.
start_new() {
  start_dexlo "$work" --drive "A=$1"
  wait_for "Press any key to continue"; key x
  wait_for "Read Catalog from disk"; key Enter
}

read_drive_a() {
  key u; wait_for "Read disks into catalog"
  key a Enter; wait_for "Last Vol. Read: $1"
  key Escape; wait_for "View  Update"
}

write_and_leave() {
  key w; wait_for "Write Catalog to disk"; key Enter
  wait_for "${1:-View  Update}"
  [ $# -eq 0 ] || key x
  key Escape; wait_for "EXIT TO DOS"; key y; wait_exit
  [ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
}

# --- 1. names with CR, LF and ^Z: written with "_", read back whole -----------------
cp "$src/platform/media/fixtures/ctlname.img" "$work/ctl.img"   # made by MAKE_IMAGES.sh
start_new ctl.img
wait_for "New File? (Y/N)"; key y; wait_for "View  Update"
read_drive_a "CTL_LABEL"
write_and_leave
for name in A_B.TXT C_D.TXT E_F.TXT; do
  grep -qaF "$name" "$work/CATALOG.CAT" || fail "$name not in CATALOG.CAT"
done
LC_ALL=C grep -qa $'\x1a' "$work/CATALOG.CAT" && fail "a ^Z inside CATALOG.CAT"
start_dexlo "$work" --drive A=ctl.img
wait_for "Press any key to continue"; key x
wait_for "Read Catalog from disk"; key Enter
wait_for "View  Update"
not_on_screen "IMPROPER NUMERIC FORMAT" || fail "the written catalog does not read"
key v; wait_for "E_F.TXT"
on_screen "A_B.TXT" && on_screen "C_D.TXT" || fail "names lost on reading back"
key Escape; wait_for "View  Update"
key Escape; wait_for "EXIT TO DOS"; key y; wait_exit

# --- 2. a catalog with a size that does not parse: kept as CATALOG.BAK -------------
rm -f "$work"/CATALOG.*
sed '4s/^32 /3x /' "$here/expected/CATALOG.CAT" > "$work/CATALOG.CAT"
cp "$work/CATALOG.CAT" "$work/old.cat"
cp "$src/platform/media/fixtures/tiny.img" "$work/a.img"   # labelled TINY
start_new a.img
wait_for "IMPROPER NUMERIC FORMAT"
key x; wait_for "View  Update"
read_drive_a "TINY"
[ -e "$work/CATALOG.BAK" ] && fail "CATALOG.BAK made before the Write"
write_and_leave "Unreadable catalog kept as CATALOG.BAK"
cmp -s "$work/CATALOG.BAK" "$work/old.cat" || fail "CATALOG.BAK does not hold the old bytes"
cmp -s "$work/CATALOG.CAT" "$work/old.cat" && fail "CATALOG.CAT was not written"
echo "damage_test: ok"
