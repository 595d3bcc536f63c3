#!/usr/bin/env bash
# The subcommands on the real binary, without a terminal: a folder of diskette images
# made with mtools added in one command, a second add of a changed image keeping a
# comment, list, find and export compared with tests/e2e/expected/cli/, every exit
# status, and a damaged catalog or an unreadable source leaving the catalog file as
# it was.
# DEXLO_CLI_REGENERATE=1 writes the expected files instead of comparing with them.
set -euo pipefail
DEXLO=${1:?usage: cli_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
here="$(cd "$(dirname "$0")" && pwd)"
expected="$here/expected/cli"
in_scratch mformat mcopy mmd mlabel zip unzip python3


# --- the diskettes ------------------------------------------------------------------
mkdir -p src/DOCS images
printf 'Read me first\r\n' > src/README.TXT
printf 'Line one, "quoted"\r\n' > src/NOTES.TXT
head -c 5000 /dev/zero > src/BIG.DAT
touch -d '1994-06-15 10:00' src/README.TXT src/NOTES.TXT
touch -d '1998-11-30 10:00' src/BIG.DAT
touch -d '1995-03-04 10:00' src/DOCS   # mcopy -s -m gives the directory this date
(cd src && zip -q -X TOOLS.ZIP README.TXT BIG.DAT && touch -d '1999-01-02 10:00' TOOLS.ZIP)
mformat -C -f 360 -v GAMES -i images/a.img ::
mcopy -m -i images/a.img src/README.TXT src/TOOLS.ZIP ::
mcopy -s -m -i images/a.img src/DOCS ::
mcopy -m -i images/a.img src/NOTES.TXT ::DOCS
mformat -C -f 720 -i images/b.img ::            # no label: gets DISK001
mcopy -m -i images/b.img src/BIG.DAT ::
mformat -C -f 1440 -v GAMES -i images/c.img ::  # the label again: gets DISK002
mcopy -m -i images/c.img src/NOTES.TXT ::

# --- add: the folder in one command, into a new catalog -------------------------------
status 0 add CAT.CAT images/*.img
grep -q 'images/c.img: GAMES is in the catalog already: added as DISK002' err || fail "the clash is not reported"
[ "$(grep -c '^\[./3\]' err)" = 3 ] || fail "not one progress line per volume: $(cat err)"
status 0 add --quiet CAT2.CAT images/b.img
[ ! -s err ] || fail "--quiet still wrote: $(cat err)"
mlabel -s -i images/b.img :: | grep -q 'has no label' || fail "a label was written without --write-labels"

# --- list, find, export -------------------------------------------------------------
status 0 list CAT.CAT;                      same list.tsv out
status 0 list CAT.CAT 'GAM*' --format csv;  same list_games.csv out
status 1 list CAT.CAT 'NONE*'
[ ! -s out ] || fail "list that found nothing wrote lines"
status 0 find CAT.CAT --name '*.txt' --format json;           same find_txt.json out
status 0 find CAT.CAT --min-size 100 --before 1998-11-30;     same find_size_date.tsv out
status 0 find CAT.CAT --after 1998-11-30 --max-size 5000;     same find_after.tsv out
status 1 find CAT.CAT --name '*.EXE'
status 0 export CAT.CAT --format csv;  same export.csv out
status 0 export CAT.CAT --format json; same export.json out

# "-" is the standard input, read as a stream: from a file or from a pipe, the rows are
# those of the file.
# A stream has no companion file, so export's volume rows have no source there: its
# rows are those of the catalog file without its companion.
cp CAT.CAT BARE.CAT
for cmd in "list" "find --min-size 100" "export --format json" "dupes --by name"; do
  file=CAT.CAT; [ "$cmd" = "${cmd#export}" ] || file=BARE.CAT
  # shellcheck disable=SC2086
  status 0 $cmd $file; mv out file.out
  # shellcheck disable=SC2086
  "$DEXLO" $cmd - < CAT.CAT > out 2>err || fail "dexlo $cmd - < CAT.CAT: $(cat err)"
  cmp -s file.out out || fail "dexlo $cmd - < CAT.CAT differs from dexlo $cmd CAT.CAT"
  # shellcheck disable=SC2086
  cat CAT.CAT | "$DEXLO" $cmd - > out 2>err || fail "dexlo $cmd - from a pipe: $(cat err)"
  cmp -s file.out out || fail "dexlo $cmd - from a pipe differs"
done
got=0; head -c 200 CAT.CAT | "$DEXLO" list - > out 2> err || got=$?
[ "$got" = 3 ] && grep -q '^dexlo list: standard input: line' err || fail "a cut stream: status $got, $(cat err)"

status 0 export CAT.CAT --format tsv
pick tsv export kind,volume,path,name,size,date,attributes,archive,comment,long_name,long_path out | head -1 > row
[ "$(cat row)" = "$(printf 'volume\tDISK001\t\tDISK001\t724992\t\tVD\t\t\tDISK001\tDISK001')" ] || fail "export tsv: $(cat row)"

# --- output that cannot be written: status 2 and the reason ---------------------------
for cmd in "list CAT.CAT" "find CAT.CAT --min-size 0" "export CAT.CAT --format json" "help add"; do
  got=0; "$DEXLO" $cmd > /dev/full 2>err || got=$?
  [ "$got" = 2 ] || fail "$cmd > /dev/full gave $got"
  grep -q "^dexlo ${cmd%% *}: write error: No space left on device$" err || fail "$cmd > /dev/full said: $(cat err)"
done
got=0; "$DEXLO" list CAT.CAT >&- 2>err || got=$?
[ "$got" = 2 ] && grep -q 'write error' err || fail "a closed stdout gave $got: $(cat err)"
for opt in --help --version; do
  got=0; "$DEXLO" $opt > /dev/full 2>err || got=$?
  [ "$got" = 2 ] && grep -qx 'dexlo: write error: No space left on device' err || fail "$opt > /dev/full: $got $(cat err)"
done
# A caller that ignores SIGPIPE gets the closed pipe as a write error; else the signal ends list.
mkdir -p many && (cd many && touch $(seq -f 'F%g.TXT' 1 3000))
status 0 add --quiet BIG.CAT many
got=$( (trap '' PIPE; "$DEXLO" list BIG.CAT 2>err | head -1 >/dev/null; echo "${PIPESTATUS[0]}") )
[ "$got" = 2 ] && grep -qx 'dexlo list: write error: Broken pipe' err || fail "SIGPIPE ignored: $got $(cat err)"
got=$( ("$DEXLO" list BIG.CAT 2>err | head -1 >/dev/null; echo "${PIPESTATUS[0]}") )
[ "$got" = 141 ] && [ ! -s err ] || fail "a closed pipe: $got $(cat err)"

# --- a comment, then a second add of the changed diskette with --update --------------
# README.TXT of GAMES gets a comment, as the View's C would give it.
sed -i 's/^\(32 .*\)F\(TFREADME\.TXT\)\r$/\1T\2\r\nRead, "first"\r/' CAT.CAT
grep -q 'Read, "first"' CAT.CAT || fail "the comment was not put in"
mcopy -m -i images/a.img src/BIG.DAT ::DOCS
status 0 add --update CAT.CAT images/a.img
status 0 find CAT.CAT --comment '*read*' --format csv; same find_comment.csv out
status 0 list CAT.CAT GAMES;              same list_updated.tsv out

# --- a label written with --write-labels, and --label ------------------------------
status 0 add --write-labels CAT2.CAT images/b.img
mlabel -s -i images/b.img :: | grep -q 'DISK002' || fail "--write-labels wrote no label"
status 0 add --label backup CAT2.CAT images/c.img
status 0 list CAT2.CAT BACKUP
status 2 add --label TWO CAT2.CAT images/a.img images/b.img

# --- descriptions: DESCRIPT.ION gives the comments of entries without one ------------
printf 'readme.txt  Not taken: typed comments win\r\n"tools.zip" Zip of zeros\x04\xc2\r\nnotes.txt Not in this directory\r\n' > src/DESCRIPT.ION
touch -d '2000-01-01 10:00' src/DESCRIPT.ION
mcopy -m -i images/a.img src/DESCRIPT.ION ::
status 0 add --update CAT.CAT images/a.img
status 1 find CAT.CAT --comment '*ZEROS*'        # off by default
status 0 add --update --descriptions CAT.CAT images/a.img
status 0 find CAT.CAT --comment '*E*' --format csv; same find_described.csv out

# --- descriptions: FILE_ID.DIZ inside a ZIP made with zip ------------------------------
mkdir -p diz
printf 'MEGAGAME 2.1\r\n\r\n  The\tbest game  \r\nof 1996\r\n\x1a' > diz/FILE_ID.DIZ
(cd diz && zip -q -X GAME.ZIP FILE_ID.DIZ ../src/BIG.DAT && touch -d '1996-05-06 10:00' GAME.ZIP)
mformat -C -f 360 -v ZIPS -i images/d.img ::
mcopy -m -i images/d.img diz/GAME.ZIP ::
status 0 add --quiet CAT3.CAT images/d.img
status 1 find CAT3.CAT --comment '*GAME*'         # off by default
rm CAT3.CAT
status 0 add --quiet --descriptions CAT3.CAT images/d.img
status 0 find CAT3.CAT --comment '*GAME*'
[ "$(cut -f3,8 out)" = "$(printf 'GAME.ZIP\tMEGAGAME 2.1 Thebest game of 1996')" ] || fail "FILE_ID.DIZ: $(cat out)"
sed -i 's/^MEGAGAME 2.1 Thebest game of 1996\r$/Typed by hand\r/' CAT3.CAT
status 0 add --quiet --update --descriptions CAT3.CAT images/d.img
status 0 find CAT3.CAT --name GAME.ZIP
[ "$(cut -f8 out)" = 'Typed by hand' ] || fail "a typed comment did not win over FILE_ID.DIZ: $(cat out)"

# --- an unlabelled FAT32 root read in part: its entries kept, the error said, the label
# made up for it not written into the damaged image ------------------------------------
cp "$here/../../platform/media/fixtures/fat32.img" images/root.img
chmod u+w images/root.img
python3 - images/root.img <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], 'rb').read())
bps, spc, res, fats = struct.unpack_from('<HBHB', b, 11)
fat_size, root = struct.unpack_from('<I', b, 36)[0], struct.unpack_from('<I', b, 44)[0]
at = (res + fats * fat_size) * bps + (root - 2) * spc * bps
for slot in range(spc * bps // 32):  # the root's one cluster full of files, the label gone
    b[at + slot * 32:at + slot * 32 + 32] = ('PAD%d' % slot).ljust(11).encode() + b'\x20' + bytes(20)
struct.pack_into('<I', b, res * bps + root * 4, root)  # its chain looping back to itself
open(sys.argv[1], 'wb').write(b)
PY
cp images/root.img root.keep
status 3 add --write-labels CAT4.CAT images/root.img
grep -q "images/root.img: DISK001:\\\\: cannot be read (disk read error)" err || fail "the damaged root is not reported: $(cat err)"
cmp -s images/root.img root.keep || fail "a label was written into a damaged root"
status 0 list CAT4.CAT DISK001
[ "$(wc -l <out)" = 16 ] || fail "the root's entries were not kept: $(cat out)"

# --- ZIP members with UTF-8 names: as unzip lists them, CP437 in the catalog ---------
# (the names of at most 12 characters that CP437 holds, in NFC as unzip's are not
# always; the others are cut or get "_" and are checked by the unit tests)
mkdir -p zips
cp "$here/../../archive/fixtures/UTF8PY.ZIP" "$here/../../archive/fixtures/UTF8IZ.ZIP" zips/
status 0 add --quiet ZIPS.CAT zips
status 0 export ZIPS.CAT --format json
for z in UTF8PY UTF8IZ; do
  LC_ALL=C.UTF-8 unzip -Z1 "zips/$z.ZIP" > "$z.names"
  python3 - "$z" <<'PY' || fail "$z.ZIP: the names are not those unzip lists"
import json, sys, unicodedata
z = sys.argv[1]
listed = [unicodedata.normalize("NFC", n) for n in open(z + ".names", encoding="utf-8").read().splitlines()]
fits = []
for n in listed:
    try:
        n.encode("cp437")
        if len(n) <= 12:
            fits.append(n)
    except UnicodeEncodeError:
        pass
got = [r["name"] for r in map(json.loads, open("out", encoding="utf-8")) if r["archive"].endswith(z + ".ZIP")]
missing = [n for n in fits if n not in got]
catalog = open("ZIPS.CAT", "rb").read()
not_cp437 = [n for n in fits if (n + "\r\n").encode("cp437") not in catalog]
if not fits or missing or not_cp437:
    sys.exit(f"{z}: listed {listed}, exported {got}, missing {missing}, not CP437 in the catalog {not_cp437}")
PY
done

# --- usage and environment: 2 ------------------------------------------------------
status 2 list
status 2 find CAT.CAT --after 1999-02-30
for option in --min-size --max-size; do
  status 2 find CAT.CAT "$option" -1
  [ "$(cat err)" = "dexlo find: $option: a size in bytes, 0 or more" ] || fail "$option -1: $(cat err)"
done
status 0 find CAT.CAT --min-size 1.5 --max-size 1e3
status 2 find CAT.CAT --bogus
status 2 export CAT.CAT
status 2 export CAT.CAT --format xml
status 2 list NOSUCH.CAT
DEXLO_HEAP=lots status 2 list CAT.CAT
status 2 help nothing
# Messages as a Unix tool gives them: the subcommand in the prefix, the choices as typed,
# the system's words for a host error.
status 2 list CAT.CAT --format xml
[ "$(cat err)" = "dexlo list: --format takes tsv, csv or json (see dexlo help list)" ] || fail "format: $(cat err)"
status 2 dupes CAT.CAT --by size
[ "$(cat err)" = "dexlo dupes: --by takes name, name,size or name,size,date (see dexlo help dupes)" ] ||
  fail "by: $(cat err)"
status 2 find CAT.CAT --bogus
[ "$(cat err)" = "dexlo find: unknown option --bogus (see dexlo help find)" ] || fail "bogus: $(cat err)"
for sub in list find export dupes; do
  status 2 $sub NOSUCH.CAT --format csv
  [ "$(cat err)" = "dexlo $sub: NOSUCH.CAT: No such file or directory" ] || fail "$sub missing: $(cat err)"
  status 2 $sub
  grep -q "^dexlo $sub: " err || fail "$sub without a catalog: $(cat err)"
done
status 0 help add;      grep -q 'Usage: dexlo add' out || fail "help add"
status 0 find --help;   grep -q 'Usage: dexlo find' out || fail "find --help"
# The overview lists every subcommand with its summary; each subcommand's help is its own.
status 0 help
for sub in list find export add dupes help; do grep -q "^  $sub  " out || fail "help lacks $sub: $(cat out)"; done
# A mistyped subcommand followed by operands is refused with the name meant; any other
# first operand names the screen's catalog (which needs a terminal here).
status 2 lsit CAT.CAT
[ "$(cat err)" = "dexlo: unknown subcommand 'lsit' (did you mean 'list'?)" ] || fail "lsit: $(cat err)"
status 2 exprot CAT.CAT --format csv
grep -q "did you mean 'export'" err || fail "exprot: $(cat err)"
for screen in "OLD.CAT x" "lsit" "lsit.cat x" "listing x"; do
  # shellcheck disable=SC2086
  status 1 $screen </dev/null
  grep -qi 'terminal' err || fail "dexlo $screen did not go to the screen: $(cat err)"
done
# "--" ends the options: LIST is a catalog for the screen, which needs a terminal.
status 1 -- list </dev/null
grep -qi 'terminal' err || fail "dexlo -- list did not go to the screen: $(cat err)"

# --- damaged catalog or source: 3, the catalog file as it was --------------------------
head -c 200 CAT.CAT > BAD.CAT
cp BAD.CAT BAD.KEEP
status 3 list BAD.CAT
status 3 find BAD.CAT --name '*'
status 3 export BAD.CAT --format json
status 3 add BAD.CAT images/b.img
cmp -s BAD.CAT BAD.KEEP || fail "a damaged catalog was changed"
printf 'not a catalog\r\n' > NUMBER.CAT
status 3 list NUMBER.CAT
grep -q 'improper numeric format' err || fail "the damage is not named: $(cat err)"
cp CAT.CAT CAT.KEEP
head -c 3000 /dev/zero > images/zeros.img
status 3 add --all-or-nothing CAT.CAT images/b.img images/missing.img images/zeros.img
grep -q 'images/zeros.img: not a disk image, archive or directory' err || fail "the empty image is not named: $(cat err)"
cmp -s CAT.CAT CAT.KEEP || fail "a failed add --all-or-nothing changed the catalog"
[ -z "$(ls -A | grep '^\.dexlo-' || true)" ] || fail "a temporary file was left"
# --- signals stop a subcommand: the catalog as it was, no temporary file, 128 + N ----
awk 'BEGIN {
  printf "24 %8d 0 FFTBIG:\r\n0 %8d 0 TFT\r\nBIG:\r\n", 0, 0
  for (e = 1; e <= 1000000; e++) printf "32 %8d 23958 F%sFF%07d.DAT\r\n", e, (e < 1000000 ? "T" : "F"), e
}' > BIG.CAT
cp BIG.CAT BIG.KEEP
# A reader that is slow to start holds the export in a write when the signal comes.
for sig in TERM INT HUP; do
  set +o pipefail
  timeout --preserve-status -s "$sig" 0.3 "$DEXLO" export BIG.CAT --format json | { sleep 1; cat > /dev/null; }
  got=${PIPESTATUS[0]}
  set -o pipefail
  want=$((128 + $(kill -l "$sig")))
  [ "$got" = "$want" ] || fail "export after SIG$sig gave $got, not $want"
done
mkdir -p tree && echo x > tree/A.TXT
got=0; timeout --preserve-status -s TERM 0.05 "$DEXLO" add --quiet BIG.CAT tree || got=$?
[ "$got" = 143 ] || fail "add after SIGTERM gave $got"
cmp -s BIG.CAT BIG.KEEP || fail "add stopped by a signal changed the catalog"
[ -z "$(ls -A | grep '^\.dexlo-' || true)" ] || fail "add stopped by a signal left a temporary file"

# --- a catalog cut inside its last line: the rows before it, then status 3 -----------
head -c -3 BIG.CAT > CUT.CAT
status 3 list CUT.CAT
grep -q 'cut short' err || fail "the cut is not named: $(cat err)"
[ "$(wc -l < out)" = 999999 ] || fail "not the rows before the cut: $(wc -l < out)"

# --- an archive's name on no file: one line; a volume's line only once it is saved ----
mkdir -p odd && mkfifo odd/PIPE.ZIP && : > odd/REAL.TXT
status 0 add ODD.CAT odd
[ "$(grep -c PIPE.ZIP err)" = 1 ] && grep -qx 'dexlo add: odd: PIPE.ZIP: not a regular file' err ||
  fail "a FIFO named .ZIP: $(cat err)"
: > NOTADIR
status 2 add NOTADIR/N.CAT odd
grep -q '^\[1/1\] DISK001 (2 entries) from odd: not saved$' err || fail "a failed save: $(cat err)"
[ "$(head -1 err | cut -c1-5)" = "dexlo" ] || fail "the volume's line before the save: $(cat err)"

echo "cli_test: all passed"
