#!/usr/bin/env bash
# A shelf kept by add --sync. Two figures, medians of DEXLO_BENCH_RUNS (default 5)
# runs, the two sides interleaved:
#   - add --sync of DEXLO_BENCH_IMAGES (default 1000) unchanged 1.44 MB images against
#     dexlo list of the same catalog (aim: at most 2x; the floor is reading the catalog
#     and a stat of each source);
#   - the first add of DEXLO_BENCH_ZIPS (default 200) zipped images given as sources
#     against unzipping each to a temp file and running mdir -/ -a -i on it (aim: at
#     most 0.4x).
# Usage: shelf_bench.sh DEXLO_BINARY
set -euo pipefail
DEXLO=${1:?usage: shelf_bench.sh DEXLO_BINARY}
images=${DEXLO_BENCH_IMAGES:-1000}
zips=${DEXLO_BENCH_ZIPS:-200}
runs=${DEXLO_BENCH_RUNS:-5}
export MTOOLS_SKIP_CHECK=1 LC_ALL=C TZ=UTC
. "$(dirname "$0")/diskettes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# --- the diskettes: 30 files each, a README of its own -------------------------------
mkdir shelf zipped
make_template
for i in $(seq -w 1 "$images"); do make_diskette "$i" "shelf/D$i.IMG"; done
zip_diskettes "$zips" zipped

# --- a sync that finds nothing changed, against a list of the catalog -------------------
"$DEXLO" add --sync --quiet SYNC.CAT shelf/* 2> /dev/null
list() { "$DEXLO" list SYNC.CAT > /dev/null; }
sync() { "$DEXLO" add --sync --quiet SYNC.CAT shelf/* > /dev/null; }
interleave list list sync sync
"$DEXLO" add --sync SYNC.CAT shelf/* 2> sync.err
[ "$(grep -c ' unchanged from ' sync.err)" = "$images" ] || { echo "the sync read images" >&2; exit 1; }
report "add --sync of $images unchanged 1.44 MB images" "$(median < sync.times)" "dexlo list" "$(median < list.times)" 2

# --- the first add of zipped images as sources, against unzip + mdir ----------------------
reference() { unzip_and_mdir zipped; }
ours() {
  rm -f ZIPS.CAT ZIPS.CAT.DXI
  "$DEXLO" add --quiet ZIPS.CAT zipped/*
}
interleave ref reference ours ours
files=$("$DEXLO" list ZIPS.CAT | wc -l)
[ "$files" -ge $((zips * 31)) ] || { echo "only $files files catalogued" >&2; exit 1; }
report "first add of $zips zipped images as sources" "$(median < ours.times)" "unzip + mdir -/ -a" "$(median < ref.times)" 0.4
