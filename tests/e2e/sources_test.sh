#!/usr/bin/env bash
# add's sources on the real binary: one source that cannot be read, or is read only in
# part, costs only itself; each is named with where it failed, and the status is 3.
set -euo pipefail
DEXLO=${1:?usage: sources_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
in_scratch mformat mcopy mmd minfo mshowfat python3 zip

# A diskette whose \GAMES directory runs past the first 20000 bytes, cut there.
mformat -C -f 1440 -i disk.img ::
mmd -i disk.img ::GAMES
for i in $(seq 1 40); do printf 'x' > "F$i.TXT"; mcopy -i disk.img "F$i.TXT" ::GAMES; done
head -c 20000 disk.img > cut.img
mformat -C -f 720 -v WHOLE -i whole.img ::
mcopy -i whole.img F1.TXT ::
head -c 3000 /dev/zero > zeros.img

# --- read in part: kept, named with the place, status 3 --------------------------------
# The sector named is the first of \GAMES's sectors past the cut.
sector=$(sector_past disk.img ::GAMES 20000)
[ -n "$sector" ] || fail "no cluster of GAMES past the cut"
status 3 add B.CAT cut.img
grep -qx "dexlo add: cut.img: DISK001:\\\\GAMES: cannot read sector $sector (beyond the end of the image)" err ||
  fail "the damage is not named with its place and sector $sector: $(cat err)"
status 0 list B.CAT
grep -q 'DISK001:\\GAMES\\F1.TXT' out || fail "what was read of the cut image was not kept"

# --- one bad source among good ones: the others are saved ------------------------------
status 3 add C.CAT whole.img missing.img zeros.img disk.img
grep -qx 'dexlo add: missing.img: No such file or directory' err || fail "the missing source is not named: $(cat err)"
grep -qx 'dexlo add: zeros.img: not a disk image, archive or directory' err ||
  fail "the empty image is not named: $(cat err)"
grep -q '^\[1/4\] WHOLE ' err && grep -q '^\[4/4\] DISK001 ' err || fail "the per-volume lines: $(cat err)"
status 0 list C.CAT
[ "$(cut -f1 out | sort -u | tr '\n' ' ')" = "DISK001 WHOLE " ] || fail "the good sources were not saved: $(cat out)"
status 3 add D.CAT whole.img:2
grep -qx 'dexlo add: whole.img:2: partition 2 not found (the image has none)' err ||
  fail "the missing partition is not named: $(cat err)"

# --- --all-or-nothing: nothing written unless every source was read whole ----------------
cp C.CAT C.KEEP
status 3 add --all-or-nothing C.CAT whole.img cut.img
cmp -s C.CAT C.KEEP || fail "add --all-or-nothing changed the catalog"
status 0 add --all-or-nothing C.CAT whole.img

# --- an image over 64 MiB in a ZIP with nowhere for its temporary copy -------------------
mkdir big
mformat -C -T 143360 -h 16 -s 32 -i big/BIG.IMG ::
mmd -i big/BIG.IMG ::SUB
(cd big && zip -q X.ZIP BIG.IMG && rm BIG.IMG)
TMPDIR=$PWD/nowhere status 3 add BIG.CAT big
grep -qxF "dexlo add: big: X.ZIP\\BIG.IMG not entered: no room for its temporary copy in $PWD/nowhere (No such file or directory)" err ||
  fail "the member without room is not named: $(cat err)"
status 0 list BIG.CAT
grep -qF 'DISK001:\X.ZIP\BIG.IMG' out || fail "the member was not kept as a plain entry"
! grep -qF 'BIG.IMG\SUB' out || fail "the member was entered"
status 0 add BIG2.CAT big
"$DEXLO" list BIG2.CAT | grep -qF 'BIG.IMG\SUB' || fail "the member was not entered with room for it"

# --- archives as sources ------------------------------------------------------------
# One image and a FILE_ID.DIZ: the image's volume, its label, free space and comment;
# anything else: a folder holding just that archive.
mkdir arc
mformat -C -f 1440 -v GAMEDISK -i arc/disk07.img ::
mcopy -i arc/disk07.img F1.TXT ::
printf 'Great game\r\nby us\r\n' > arc/FILE_ID.DIZ
printf 'x' > arc/OTHER.DAT
(cd arc && zip -q disk07.zip disk07.img FILE_ID.DIZ && zip -q two.zip disk07.img OTHER.DAT)
status 0 add ARC.CAT arc/disk07.zip arc/two.zip
status 0 export ARC.CAT --format tsv
pick tsv export kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path out > rows && mv rows out
grep -qP '^volume\tGAMEDISK\t\tGAMEDISK\t1457152\t.*\tGreat game by us\tGAMEDISK\tGAMEDISK$' out || fail "the zipped image is not its volume: $(cat out)"
grep -qP '^entry\tGAMEDISK\tGAMEDISK:\\F1.TXT\t' out || fail "the zipped image's files: $(cat out)"
grep -qP '^entry\tDISK001\tDISK001:\\TWO.ZIP\\disk07.img\\F1.TXT\t' out || fail "the other archive is not a folder's: $(cat out)"
[ "$(grep -c '^entry	DISK001	DISK001:\\[^\\]*	' out)" = 1 ] || fail "the folder of the other archive holds more: $(cat out)"

# --- a CD kept as BIN/CUE in a folder and on an ISO: the disc once, as isoinfo lists it -----
if command -v genisoimage >/dev/null && command -v isoinfo >/dev/null; then
  mkdir -p cd/src/DOCS cd/shelf
  printf 'hello\n' > cd/src/README.TXT
  printf 'x\n' > cd/src/DOCS/A.TXT
  genisoimage -quiet -V GAMECD -o cd/game.iso cd/src
  cp cd/game.iso cd/shelf/GAME.BIN
  printf 'FILE "GAME.BIN" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n' > cd/shelf/GAME.CUE
  genisoimage -quiet -V OUTER -o cd/outer.iso cd/shelf
  isoinfo -l -i cd/game.iso | awk '/^Directory listing of/ {d=$4; next}
    NF > 1 && $NF != "." && $NF != ".." {n=$NF; sub(/;1$/, "", n); print d n}' | sort > iso.names
  status 0 add CD.CAT cd/shelf cd/outer.iso
  status 0 list CD.CAT
  for label in DISK001 OUTER; do
    grep "^$label	" out | cut -f2 | grep -F '\GAME.CUE\' | sed "s|^$label:\\\\GAME.CUE||; s|\\\\|/|g" | sort > cue.names
    diff iso.names cue.names || fail "$label: the disc's files differ from isoinfo's"
    [ "$(grep -c "^$label	$label:\\\\GAME.BIN	" out)" = 1 ] || fail "$label: the BIN is not one plain entry"
  done
  # In a ZIP (the BIN before its sheet, and after it): the BIN is unpacked beside the
  # sheet, the disc listed once, the BIN a plain member.
  mkdir -p cd/zipped
  (cd cd/shelf && zip -q ../zipped/BINFIRST.ZIP GAME.BIN GAME.CUE && zip -q ../zipped/CUEFIRST.ZIP GAME.CUE GAME.BIN)
  status 0 add ZIP.CAT cd/zipped --label ZIPPED
  status 0 list ZIP.CAT
  for zip in BINFIRST CUEFIRST; do
    cut -f2 out | grep -F "\\$zip.ZIP\\GAME.CUE\\" | sed "s|^ZIPPED:\\\\$zip.ZIP\\\\GAME.CUE||; s|\\\\|/|g" | sort > cue.names
    diff iso.names cue.names || fail "$zip: the disc's files differ from isoinfo's"
    [ "$(grep -c "^ZIPPED	ZIPPED:\\\\$zip.ZIP\\\\GAME.BIN	" out)" = 1 ] || fail "$zip: the BIN is not one plain member"
    ! grep -qF "\\$zip.ZIP\\GAME.BIN\\" out || fail "$zip: the BIN was entered a second time"
  done
  # A BIN over DEXLO_NEST_BYTES is not unpacked: the disc is not entered, and said so.
  DEXLO_NEST_BYTES=100000 "$DEXLO" add SMALL.CAT cd/zipped --label SMALL > out 2> err || fail "add: $(cat err)"
  grep -q 'members too large to enter' err || fail "the BIN too large is not named: $(cat err)"
  status 0 list SMALL.CAT
  ! grep -qF 'GAME.CUE\' out || fail "a BIN over the bound was entered"
  # A sheet naming a file outside its folder is not followed.
  mkdir -p cd/bad/in
  cp cd/shelf/GAME.BIN cd/bad/GAME.BIN
  printf 'FILE "../GAME.BIN" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n' > cd/bad/in/UP.CUE
  status 0 add BAD.CAT cd/bad/in
  status 0 list BAD.CAT
  ! grep -qF 'UP.CUE\README.TXT' out || fail "a sheet reached outside its folder"
fi

# --- nothing readable: no catalog is made ----------------------------------------------
status 3 add NONE.CAT zeros.img
[ ! -e NONE.CAT ] || fail "a catalog was made from no volume"
echo "sources: all passed"
