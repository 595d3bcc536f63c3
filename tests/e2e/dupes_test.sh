#!/usr/bin/env bash
# dexlo dupes on the real binary, without a terminal: three diskettes made with mtools,
# copies on them, in a ZIP and in a subdirectory, grouped by each key, for one volume
# and for what only one volume holds; outputs compared with tests/e2e/expected/cli/,
# every row checked against export's, and every exit status.
# DEXLO_CLI_REGENERATE=1 writes the expected files instead of comparing with them.
set -euo pipefail
DEXLO=${1:?usage: dupes_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
here="$(cd "$(dirname "$0")" && pwd)"
expected="$here/expected/cli"
in_scratch mformat mcopy mmd zip python3


# --- three diskettes -----------------------------------------------------------------
# GAMES: README.TXT, TOOLS.ZIP (README.TXT, BIG.DAT), DOCS\NOTES.TXT
# BACKUP: README.TXT, BIG.DAT, NOTES.TXT of another date, an empty DOCS
# SPARE: README.TXT of another size, ONLY.TXT
mkdir -p src/DOCS spare/DOCS images
printf 'Read me first\r\n' > src/README.TXT
printf 'Line one, "quoted"\r\n' > src/NOTES.TXT
head -c 5000 /dev/zero > src/BIG.DAT
printf 'Read me first, and twice\r\n' > spare/README.TXT
printf 'Only here\r\n' > spare/ONLY.TXT
touch -d '1994-06-15 10:00' src/README.TXT src/NOTES.TXT spare/README.TXT spare/ONLY.TXT
touch -d '1998-11-30 10:00' src/BIG.DAT
touch -d '1995-03-04 10:00' src/DOCS spare/DOCS
(cd src && zip -q -X TOOLS.ZIP README.TXT BIG.DAT && touch -d '1999-01-02 10:00' TOOLS.ZIP)
mformat -C -f 360 -v GAMES -i images/a.img ::
mcopy -m -i images/a.img src/README.TXT src/TOOLS.ZIP ::
mmd -i images/a.img ::DOCS
mcopy -m -i images/a.img src/NOTES.TXT ::DOCS
mformat -C -f 720 -v BACKUP -i images/b.img ::
mcopy -m -i images/b.img src/README.TXT src/BIG.DAT ::
mcopy -s -m -i images/b.img spare/DOCS ::
touch -d '1996-01-01 10:00' src/NOTES.TXT
mcopy -m -i images/b.img src/NOTES.TXT ::
mformat -C -f 1440 -v SPARE -i images/c.img ::
mcopy -m -i images/c.img spare/README.TXT spare/ONLY.TXT ::
status 0 add --quiet CAT.CAT images/a.img images/b.img images/c.img
# A comment that CSV must quote, as the View's C would give it.
sed -i 's/^\(32 .*\)F\(TFREADME\.TXT\)\r$/\1T\2\r\nRead, "first"\r/' CAT.CAT
grep -q 'Read, "first"' CAT.CAT || fail "the comment was not put in"

# --- the groups ------------------------------------------------------------------------
status 0 dupes CAT.CAT;                                        same dupes.tsv out
status 0 dupes CAT.CAT --by name --format csv;                 same dupes_by_name.csv out
status 0 dupes CAT.CAT --by name,size,date --format json;      same dupes_by_date.json out
status 0 dupes CAT.CAT --by name --volume spare;               same dupes_volume.tsv out
status 0 dupes CAT.CAT --volume GAMES --unique --format csv;   same dupes_unique.csv out
status 1 dupes CAT.CAT --volume SPARE
[ ! -s out ] || fail "dupes that found nothing wrote rows"
status 1 dupes CAT.CAT --volume SPARE --format csv
cp out none.csv
status 0 dupes CAT.CAT --volume GAMES --format csv
[ "$(cat none.csv)" = "$(head -1 out)" ] || fail "a CSV without rows is not its header alone: $(cat none.csv)"

# Each row is export's in the columns dupes writes (all of export's for entries but
# those of volume rows alone), after its group.
columns=$(head -1 out | tr -d '\r' | sed 's/^group,//')
[[ ,$columns, = *,kind,*,long_path,* ]] || fail "dupes leaves out export's columns: $columns"
status 0 export CAT.CAT --format csv; pick csv export "$columns" out > export.csv
status 0 dupes CAT.CAT --by name --format csv
tail -n +2 out | sed 's/^[0-9]*,//' > rows.csv
[ -s rows.csv ] && grep -qvxFf export.csv rows.csv && fail "rows that export does not write: $(grep -vxFf export.csv rows.csv)"
status 0 export CAT.CAT --format json; pick json export "$columns" out > export.json
status 0 dupes CAT.CAT --format json
sed 's/^{"group":[0-9]*,/{/' out > rows.json
grep -qvxFf export.json rows.json && fail "JSON rows that export does not write: $(grep -vxFf export.json rows.json)"

# --- usage: 2; a damaged catalog: 3 ------------------------------------------------------
status 2 dupes CAT.CAT --unique
status 2 dupes CAT.CAT --by size
status 2 dupes CAT.CAT --format xml
status 2 dupes NOSUCH.CAT
status 2 dupes CAT.CAT --volume NOSUCH --unique
grep -q 'no volume NOSUCH' err || fail "an unknown volume is not named: $(cat err)"
status 0 help dupes;       grep -q 'Usage: dexlo dupes' out || fail "help dupes"
status 0 dupes --help;     grep -q -- '--unique' out || fail "dupes --help"
# A failed write of the output is no success, for any subcommand.
if [ -w /dev/full ]; then
  got=0; "$DEXLO" dupes CAT.CAT >/dev/full 2>err || got=$?
  [ "$got" = 2 ] && grep -q 'write error: No space left on device' err || fail "a write error gave status $got: $(cat err)"
  got=0; "$DEXLO" list CAT.CAT >/dev/full 2>err || got=$?
  [ "$got" = 2 ] || fail "list to a full disk gave status $got"
fi
# "--" ends the options: DUPES is a catalog for the screen, which needs a terminal.
status 1 -- dupes </dev/null
grep -qi 'terminal' err || fail "dexlo -- dupes did not go to the screen: $(cat err)"
head -c 200 CAT.CAT > BAD.CAT
status 3 dupes BAD.CAT
grep -q 'cut short' err || fail "the damage is not named: $(cat err)"
# Groups are known only at the end of the file: a damaged one gives none.
[ ! -s out ] || fail "a damaged catalog gave rows: $(cat out)"

# --- the catalog is read as a stream: the heap budget does not limit it ----------------
status 0 dupes CAT.CAT
cp out unlimited.tsv
DEXLO_HEAP=0 status 0 dupes CAT.CAT
cmp -s out unlimited.tsv || fail "DEXLO_HEAP=0 changed the groups"

# --- signals stop it, while it reads and while it writes: 128 + N ----------------------
awk 'BEGIN {
  for (v = 1; v <= 10; v++) {
    printf "24 %8d 0 F%sTV%02d:\r\n0 %8d 0 TFT\r\nV%02d:\r\n", 0, (v < 10 ? "T" : "F"), v, 0, v
    for (e = 1; e <= 100000; e++) printf "32 %8d 23958 F%sFF%07d.DAT\r\n", e, (e < 100000 ? "T" : "F"), e
  }
}' > BIG.CAT
for sig in TERM INT; do
  want=$((128 + $(kill -l "$sig")))
  got=0; timeout --preserve-status -s "$sig" 0.05 "$DEXLO" dupes BIG.CAT >/dev/null || got=$?
  [ "$got" = "$want" ] || fail "dupes after SIG$sig while reading gave $got, not $want"
  # A reader that is slow to start holds the rows in a write when the signal comes.
  set +o pipefail
  timeout --preserve-status -s "$sig" 1 "$DEXLO" dupes BIG.CAT --format json | { sleep 2; cat > /dev/null; }
  got=${PIPESTATUS[0]}
  set -o pipefail
  [ "$got" = "$want" ] || fail "dupes after SIG$sig while writing gave $got, not $want"
done
echo "dupes_test: all passed"
