#!/usr/bin/env bash
# The road of a diskette from key to file, walked on the real binary in tmux:
# start with nothing, read two images and a directory, browse and comment, print,
# change settings, write, leave through the save prompt, start again and find it all.
# The catalog, listing and defaults files left behind are compared with expected/.
set -euo pipefail
DEXLO=${1:?usage: road_test.sh DEXLO_BINARY}
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$here/tmux_driver.sh"
work=$(mktemp -d)
trap 'stop_tmux; rm -rf "$work"' EXIT

# --- the disks: two images and a host directory with fixed dates -----------------
cp "$src/platform/media/fixtures/label360.img" "$work/a.img"   # labelled DEXLO TEST
cp "$src/platform/media/fixtures/blank160.img" "$work/b.img"   # no label
mkdir -p "$work/host/DATA"
printf 'notes\r\n' > "$work/host/DATA/NOTES.TXT"
cp "$src/archive/fixtures/BASIC.LZH" "$work/host/DATA/"
TZ=UTC touch -d '2001-01-01 10:00:00' "$work/host/DATA/NOTES.TXT" "$work/host/DATA/BASIC.LZH"
drives="--drive A=a.img --drive B=b.img --drive D=host"

# find_name KIND TEXT: Find by file name (f) or comment (c) from the View screen.
find_by() {
  key f; wait_for "search Filenames Comments or Size"
  key "$1"; wait_for "enter search string"
  type_text "$2"; key Enter
  wait_idle
}

# --- 1. no defaults, no catalog: title, Read box, New File?, main menu ------------
start_dexlo "$work" $drives
wait_for "Press any key to continue"
key x
wait_for "Read Catalog from disk"
expect_row 10 "Enter catalog name (default=CATALOG.CAT )"
key Enter
wait_for "New File? (Y/N)"
key y
wait_for "View  Update  Delete-volumes  Set-defaults"

# --- 2. Update: the labelled image, the unlabelled one, the directory in path mode -
key u; wait_for "Read disks into catalog"
key a Enter
wait_for "Last Vol. Read: DEXLO TEST"
key b Enter
wait_for "This volume has no label"
key Enter
wait_for "Write label to disk? (Y/N)"
expect_row 14 "DISK001:"
key y
wait_for "Last Vol. Read: DISK001"
key '*' Enter
wait_for "Enter COMPLETE PATH to be assigned as VOLUME"
type_text 'd:\data'
key Enter
wait_for 'Last Vol. Read: D:\DATA'
key Escape
wait_for "View  Update"
mlabel_out=$(MTOOLS_SKIP_CHECK=1 mlabel -s -i "$work/b.img" :: 2>/dev/null || true)
if command -v mlabel >/dev/null; then
  grep -q DISK001 <<<"$mlabel_out" || fail "label not written into b.img: $mlabel_out"
fi

# --- 3. View: comments, the buffer keys, Display-dir, the volume list ---------------
key v; wait_for "Entries:    41"
find_by f 'readme.*'
key i; wait_for "Volume: DEXLO TEST"
key c; type_text 'First disk readme'; key Enter
wait_for "First disk readme"
key , Down .          # copy the comment to the next entry, READONLY.TXT
wait_for "READONLY.TXT"
find_by f 'archive.zip'
key d; wait_for "Entries:     2"
wait_for 'Path  : \SUB\ARCHIVE.ZIP'
key Escape
key v; wait_for "Entries:     3"
expect_row 4 "D:\\DATA:"
key Escape Escape
wait_for "View  Update"

# --- read the labelled image again: U keeps the comments ----------------------------
key u; wait_for "Read disks into catalog"
key a Enter
wait_for "Volume DEXLO TEST: already exists."
key u
wait_for "Last Vol. Read: DEXLO TEST"
key Escape; wait_for "View  Update"

# --- View again: find by comment, sort, erase, print to a listing file -------------
key v; wait_for "Entries:    41"
find_by c 'first*'
key i; wait_for "First disk readme"
key s; wait_for "Sort on which field?"
key e; wait_for "Sort order?"
key a; wait_idle
find_by f 'old.txt'
key e; wait_for "Delete OLD.TXT, confirm ? :"
key y
key p; wait_for "Print Catalog"
key d; wait_for "<ENTER> = CATALOG.LST"
key Enter; wait_idle
[ -s "$work/CATALOG.LST" ] || fail "no listing file"
key Escape; wait_for "View  Update"

# --- 4. Set-defaults: a colour, a mask, Write-defaults ------------------------------
key s; wait_for "Read-defaults  Write-defaults"
key c; wait_for "use arrows to select feature/color"
key Down Down Down Down Down Down Down Down Right Escape   # Menu highlights: 14 -> 15
key m; wait_for "Mask Settings"
key Enter; type_text '*.bak'; key Enter
wait_for "*.BAK"
key Escape
key w; wait_idle
[ -s "$work/DEXLO.DEF" ] || fail "no defaults file"
key Escape; wait_for "View  Update"

# --- 5. leave through the save prompt -----------------------------------------------
key Escape; wait_for "Changes have been made to the current"
key y; wait_for "Write Catalog to disk"
key Enter; wait_for "EXIT TO DOS"
key y
wait_exit
[ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"

# --- start again: the Read box loads everything -------------------------------------
start_dexlo "$work" $drives
wait_for "Press any key to continue"
key x
wait_for "Read Catalog from disk"
key Enter
wait_for "View  Update"
key v; wait_for "Entries:    40"      # OLD.TXT is gone
find_by c 'first*'
key i; wait_for "First disk readme"
wait_for "README.TXT"
find_by f 'old.txt'
wait_for "OLD.TXT not found."
key Escape Escape
wait_for "View  Update"
key Escape; wait_for "EXIT TO DOS"   # nothing changed: no save prompt
key y
wait_exit

# --- the files left behind ----------------------------------------------------------
# The header's date is today's: it and the blanks that align the page number vary.
sed -E 's|DATE: [0-9]{1,2}/[0-9]{1,2}/[0-9]{4} +Page|DATE: TODAY Page|' "$work/CATALOG.LST" > "$work/listing.lst"
# E2E_SAVE=DIR keeps the files for a look (or to renew expected/ after a reviewed change).
[ -n "${E2E_SAVE:-}" ] && cp "$work/CATALOG.CAT" "$work/DEXLO.DEF" "$E2E_SAVE/" && cp "$work/listing.lst" "$E2E_SAVE/CATALOG.LST"
cmp "$here/expected/CATALOG.CAT" "$work/CATALOG.CAT" || fail "catalog differs"
cmp "$here/expected/CATALOG.LST" "$work/listing.lst" || fail "listing differs"
cmp "$here/expected/DEXLO.DEF" "$work/DEXLO.DEF" || fail "defaults differ"
echo "road walked"
