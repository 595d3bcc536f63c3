#!/usr/bin/env bash
# Images and archives inside archives and on volumes, on the real binary: the files
# catalogued inside each entered diskette image (in a ZIP, a 7z, an LZH, a GZ, a ZIP
# inside a ZIP, and on a CD-ROM image) are what mdir lists of that image taken out by
# the format's own tool; the depth and size bounds, their notices and bad values;
# the path limit; a damaged member. Fixtures: archive/fixtures/nest/MAKE_NEST.sh.
set -euo pipefail
DEXLO=${1:?usage: nest_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
fixtures="$(cd "$(dirname "$0")/../../archive/fixtures/nest" && pwd)"
for tool in mdir minfo mshowfat unzip 7z lha gzip isoinfo python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
export TZ=UTC MTOOLS_SKIP_CHECK=1 LC_ALL=C
unset DEXLO_DRIVES DEXLO_HEAP DEXLO_NEST_DEPTH DEXLO_NEST_BYTES
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"


# "PATH SIZE DATE" for every file and directory mdir -/ -a lists of an image, the
# path below the image's root in DOS form.
mdir_tree() {
  mdir -/ -a -i "$1" :: | awk '
    /^Directory for ::/ { dir = substr($0, 17); gsub("/", "\\", dir); if (dir == "\\") dir = ""; next }
    length($0) >= 13 && substr($0, 1, 1) != " " && substr($0, 9, 1) == " " {
      name = substr($0, 1, 8); ext = substr($0, 10, 3)
      sub(/ +$/, "", name); sub(/ +$/, "", ext)
      if (name == "." || name == "..") next
      split(substr($0, 13), f, " ")
      size = f[1] == "<DIR>" ? "" : f[1]
      print dir "\\" name (ext == "" ? "" : "." ext) " " size " " f[2]
    }' | sort
}

# The same of what the catalog holds inside the entered image at PREFIX (LABEL:\...):
# the entries whose innermost archive or image is that image.
catalog_tree() {
  "$DEXLO" list "$1" | awk -F '\t' -v prefix="$2" '
    $7 == prefix { print substr($2, length(prefix) + 1) " " $4 " " $5 }' | sort
}

# --- the catalogued files against mdir of each image taken out ------------------------
cp -r "$fixtures/disks" disks
status 0 add ALL.CAT disks --label DISKS --quiet
unzip -p disks/DISK1.ZIP KEEN1.IMG > zip.img
7z e -so disks/DISK1.7Z KEEN1.IMG > 7z.img 2>/dev/null
mkdir lzh && (cd lzh && lha -xq ../disks/DISK1.LZH) && mv lzh/KEEN1.IMG lzh.img
gzip -dc disks/KEEN1.GZ > gz.img
unzip -p disks/OUTER.ZIP INNER.ZIP > inner.zip
unzip -p inner.zip KEEN1.IMG > outer.img
for pair in "zip.img DISKS:\\DISK1.ZIP\\KEEN1.IMG" "7z.img DISKS:\\DISK1.7Z\\KEEN1.IMG" \
            "lzh.img DISKS:\\DISK1.LZH\\KEEN1.IMG" "gz.img DISKS:\\KEEN1.GZ\\KEEN1.IMG" \
            "outer.img DISKS:\\OUTER.ZIP\\INNER.ZIP\\KEEN1.IMG"; do
  image=${pair%% *} prefix=${pair#* }
  mdir_tree "$image" > theirs
  catalog_tree ALL.CAT "$prefix" > ours
  [ -s theirs ] || fail "mdir listed nothing of $image"
  diff -u theirs ours || fail "$prefix differs from mdir of $image"
done

gzip -dc "$fixtures/NESTCD.ISO.GZ" > nestcd.iso
isoinfo -i nestcd.iso -x '/KEEN1.IMG;1' > cd.img
status 0 add CD.CAT nestcd.iso --quiet
mdir_tree cd.img > theirs
catalog_tree CD.CAT 'NESTCD:\KEEN1.IMG' > ours
diff -u theirs ours || fail "the image on the CD-ROM differs from mdir of it"

# export: an entered image is an archive node, and a file in its subdirectory carries
# the image as its archive.
status 0 export ALL.CAT --format csv
pick csv export kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path out | tr -d '\r' > rows && mv rows out
grep -qx 'archive,DISKS,DISKS:\\DISK1.ZIP\\KEEN1.IMG,,,,,,,KEEN1.IMG,DISKS:\\DISK1.ZIP\\KEEN1.IMG' out || fail "the image is no archive node"
grep -q '^entry,DISKS,DISKS:\\DISK1.ZIP\\KEEN1.IMG\\SUB\\LEVEL1.DAT,.*,DISKS:\\DISK1.ZIP\\KEEN1.IMG,,LEVEL1.DAT,DISKS:\\DISK1.ZIP\\KEEN1.IMG\\SUB\\LEVEL1.DAT$' out ||
  fail "a file in the image does not carry the image as its archive"

# --- depth: which levels are read ------------------------------------------------------
# depth | rows that must be there         | rows that must not
depth_case() {
  local depth=$1 present=$2 absent=$3
  rm -f DEPTH.CAT
  DEXLO_NEST_DEPTH=$depth "$DEXLO" add DEPTH.CAT disks nestcd.iso --quiet || fail "add at depth $depth"
  "$DEXLO" list DEPTH.CAT > rows
  if [ -n "$present" ]; then grep -qF "$present" rows || fail "depth $depth lacks $present"; fi
  if grep -qF "$absent" rows; then fail "depth $depth holds $absent"; fi
}
depth_case 0 '' 'DISK1.ZIP\'
depth_case 1 ':\DISK1.ZIP\KEEN1.IMG' 'DISK1.ZIP\KEEN1.IMG\'
depth_case 1 'NESTCD:\KEEN1.IMG\SUB\PACK.ZIP' 'PACK.ZIP\A.TXT'
depth_case 2 'DISK1.ZIP\KEEN1.IMG\SUB\PACK.ZIP' 'DISK1.ZIP\KEEN1.IMG\SUB\PACK.ZIP\A.TXT'
depth_case 2 'OUTER.ZIP\INNER.ZIP\KEEN1.IMG' 'INNER.ZIP\KEEN1.IMG\'
depth_case 3 'DISK1.ZIP\KEEN1.IMG\SUB\PACK.ZIP\A.TXT' 'INNER.ZIP\KEEN1.IMG\SUB\PACK.ZIP\A.TXT'

# --- size bound, bad values --------------------------------------------------------
DEXLO_NEST_BYTES=163839 status 0 add BIG.CAT disks --quiet
grep -qx 'dexlo add: disks: 5 members too large to enter, first: \\DISK1.7Z\\KEEN1.IMG' err ||
  { cat err >&2; fail "no notice of the members too large"; }
"$DEXLO" list BIG.CAT | grep -qF 'KEEN1.IMG\' && fail "a member too large was entered"
DEXLO_NEST_BYTES=163956 status 0 add EXACT.CAT disks --quiet
[ ! -s err ] || { cat err >&2; fail "a member of exactly the bound (INNER.ZIP) was refused"; }
for bad in "DEXLO_NEST_DEPTH=4" "DEXLO_NEST_DEPTH=-1" "DEXLO_NEST_BYTES=9223372036854775808" "DEXLO_NEST_BYTES=1k"; do
  env "$bad" "$DEXLO" add BAD.CAT disks --quiet >out 2>err && fail "$bad was taken"
  grep -q "${bad%%=*} must be" err || fail "$bad: no message"
  [ ! -e BAD.CAT ] || fail "$bad wrote a catalog"
done

# --- bombs: a member past its stated size stops; overlapping members enter once -------
mkdir bombs && cp "$fixtures"/bombs/OVERLAP.ZIP "$fixtures"/bombs/OVERSIZE.ZIP bombs/
status 3 add BOMBS.CAT bombs --quiet
grep -qx 'dexlo add: bombs: 2 overlapping members not entered, first: \\OVERLAP.ZIP\\KEEN2.IMG' err ||
  { cat err >&2; fail "no notice of the overlapping members"; }
grep -q 'images damaged, first: \\OVERSIZE.ZIP\\KEEN1.IMG$' err || { cat err >&2; fail "the oversized member"; }
"$DEXLO" list BOMBS.CAT > rows
grep -qF 'OVERLAP.ZIP\KEEN1.IMG\' rows || fail "the first overlapping member was not entered"
grep -qF 'OVERLAP.ZIP\KEEN2.IMG\' rows && fail "a second overlapping member was entered"

# --- the path limit ---------------------------------------------------------------
# Six directories of 8 characters: \...\DISK1.ZIP\KEEN1.IMG\SUB is 78 characters, its
# DEEP one too many. Seven: the image itself would pass 78.
six=AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF
mkdir -p "deep6/$six" "deep7/$six/GGGGGGGG"
cp disks/DISK1.ZIP "deep6/$six/"
cp disks/DISK1.ZIP "deep7/$six/GGGGGGGG/"
# A one-letter label, so that the label and a path of 78 characters fit a comment of 80.
status 0 add DEEP.CAT deep6 --label X --quiet
# (A notice is one screen line: the path is cut at 80 characters.)
grep -q '^dexlo add: deep6: 1 directories too deep to catalog, first: \\AAAAAAAA' err ||
  { cat err >&2; fail "no notice of the directory too deep inside the image"; }
"$DEXLO" list DEEP.CAT > rows
grep -qF 'KEEN1.IMG\SUB\LEVEL1.DAT' rows || fail "the image was not entered to the limit"
grep -qF 'KEEN1.IMG\SUB\DEEP\' rows && fail "a directory past the limit was entered"
status 0 add DEEP.CAT deep7 --label Y --quiet
grep -q '^dexlo add: deep7: 1 members too deep to catalog, first: \\AAAAAAAA' err ||
  { cat err >&2; fail "no notice of the member too deep"; }
"$DEXLO" list DEEP.CAT | grep -qF 'Y:\AAAAAAAA\BBBBBBBB\CCCCCCCC\DDDDDDDD\EEEEEEEE\FFFFFFFF\GGGGGGGG\DISK1.ZIP\KEEN1.IMG\' &&
  fail "the member too deep was entered"

# --- a damaged member -------------------------------------------------------------
status 3 add DAMAGED.CAT "$fixtures/damaged" --label DAMAGED --quiet
cp err added.err
status 0 list DAMAGED.CAT
pick tsv list path,comment out > notes
grep -qxF 'DAMAGED:\CUTIMG.ZIP\KEEN1.IMG	*** CORRUPTED ARCHIVE ***' notes ||
  { cat out >&2; fail "the damaged image has no damage note"; }
grep -qF 'DAMAGED:\CUTIMG.ZIP\KEEN1.IMG\README.TXT' out || fail "what the damaged image gave was not kept"
# A diskette cut short inside a sound ZIP: the disk error at the first sector of \SUB
# past the cut, the root kept, the note.
grep -qxF "dexlo add: $fixtures/damaged: DAMAGED:\\CUTFAT.ZIP\\CUTFAT.IMG\\SUB: cannot read sector $(sector_past zip.img ::SUB 8192) (beyond the end of the image)" added.err || { cat added.err >&2; fail "no disk error for the image cut short"; }
grep -qxF 'DAMAGED:\CUTFAT.ZIP\CUTFAT.IMG	*** CORRUPTED ARCHIVE ***' notes ||
  fail "the image cut short has no damage note"
grep -qF 'DAMAGED:\CUTFAT.ZIP\CUTFAT.IMG\GAME.EXE' out || fail "the root of the image cut short was not kept"

# --- listed, not entered, without a word -------------------------------------------
status 0 add PLAIN.CAT "$fixtures/plain" --label PLAIN --quiet
[ ! -s err ] || { cat err >&2; fail "members not entered were spoken of"; }
status 0 list PLAIN.CAT
for member in 'ENC.ZIP\KEEN1.IMG' 'BZIP2.ZIP\KEEN1.IMG' 'NODISK.ZIP\DATA.IMG'; do
  grep -qF 'PLAIN:\'"$member"$'\t' out || fail "$member was not listed"
  grep -qF 'PLAIN:\'"$member"'\' out && fail "$member was entered"
done

# --- an image's first 64 KiB: zeros are not entered (nor decompressed past them);
# a disk aligned at 1 MiB, its fixed VHD, and a diskette only its VHD name shows are;
# so is that disk gzipped with a wrapped size short of its partition (damaged: its
# length check fails), the only notice.
status 3 add HEADS.CAT "$fixtures/heads" --label HEADS --quiet
[ "$(cat err)" = 'dexlo add: '"$fixtures"'/heads: HEADS:\WRAPPED.GZ\ALIGNED.IMG: 1 archives and images damaged, first: \WRAPPED.GZ\ALIGNED.IMG' ] ||
  { cat err >&2; fail "the heads were spoken of"; }
status 0 list HEADS.CAT
for member in 'HEADS.ZIP\ALIGNED.IMG' 'HEADS.ZIP\ALIGNED.VHD' 'HEADS.ZIP\DOS1.VHD' 'WRAPPED.GZ\ALIGNED.IMG'; do
  grep -qF 'HEADS:\'"$member"'\INSIDE.TXT' out || { cat out >&2; fail "$member was not entered"; }
done
for member in 'ZEROS.IMG' 'ZEROS.GZ'; do
  grep -qF 'HEADS:\HEADS.ZIP\'"$member"$'\t' out || fail "$member was not listed"
  grep -qF 'HEADS:\HEADS.ZIP\'"$member"'\' out && fail "$member was entered"
done

# --- a signal inside a member's decompression ends add soon, the catalog as it was --
# STOPBOMB.ZIP decompresses 4 GiB (seconds of work); SIGTERM comes during the first
# member and add ends by it well within 2 s (loosely: it asks every MiB).
mkdir stop && cp "$fixtures"/bombs/STOPBOMB.ZIP stop/
status 0 add STOP.CAT "$fixtures/plain" --label PLAIN --quiet
cp STOP.CAT STOP.before
"$DEXLO" add STOP.CAT stop --quiet 2>err &
adding=$!
sleep 0.5
sent=$(date +%s%N)
kill -TERM "$adding"
set +e; wait "$adding"; code=$?; set -e
took=$((($(date +%s%N) - sent) / 1000000))
[ "$code" = 143 ] || fail "add ended with $code after SIGTERM, not 143"
[ "$took" -le 2000 ] || fail "add took $took ms to end after SIGTERM"
cmp -s STOP.CAT STOP.before || fail "the catalog changed after SIGTERM"
[ ! -s err ] || { cat err >&2; fail "add said more after SIGTERM"; }

echo "nest test passed"
