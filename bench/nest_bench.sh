#!/usr/bin/env bash
# Diskette images inside ZIPs: one dexlo add of a folder of DEXLO_BENCH_ZIPS (default
# 200) ZIPs, each holding one 1.44 MB diskette image of 30 files, against unzipping
# each image to a temp file and running mdir -/ -a -i on it (aim: at most 1.2x).
# Medians of DEXLO_BENCH_RUNS (default 5) runs, the two sides interleaved.
# Usage: nest_bench.sh DEXLO_BINARY
set -euo pipefail
DEXLO=${1:?usage: nest_bench.sh DEXLO_BINARY}
zips=${DEXLO_BENCH_ZIPS:-200}
runs=${DEXLO_BENCH_RUNS:-5}
export MTOOLS_SKIP_CHECK=1 LC_ALL=C TZ=UTC
. "$(dirname "$0")/diskettes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# --- the shelf: each ZIP one diskette, each diskette its own files --------------------
mkdir shelf
make_template
zip_diskettes "$zips" shelf

reference() { unzip_and_mdir shelf; }
ours() {
  rm -f SHELF.CAT
  "$DEXLO" add --quiet SHELF.CAT shelf
}

interleave ref reference ours ours
files=$("$DEXLO" list SHELF.CAT | awk -F '\t' '$7 ~ /\.IMG$/' | wc -l)
[ "$files" -ge $((zips * 30)) ] || { echo "only $files files catalogued inside the images" >&2; exit 1; }
report "add of $zips zipped diskettes ($files files inside)" "$(median < ours.times)" "unzip + mdir -/ -a" "$(median < ref.times)" 1.2
