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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# --- the shelf: each ZIP one diskette, each diskette its own files --------------------
mkdir files shelf
for i in $(seq -w 1 30); do head -c $((10#$i * 1000)) /dev/urandom > "files/FILE$i.DAT"; done
mformat -C -f 1440 -i template.img ::
mmd -i template.img ::SUB
mcopy -i template.img files/FILE0*.DAT ::
mcopy -i template.img files/FILE[12]*.DAT files/FILE30.DAT ::SUB
for i in $(seq -w 1 "$zips"); do
  cp template.img "DISK$i.IMG"
  printf 'diskette %s\r\n' "$i" > README.TXT
  mcopy -o -i "DISK$i.IMG" README.TXT ::
  zip -q -X "shelf/DISK$i.ZIP" "DISK$i.IMG"
  rm "DISK$i.IMG"
done

reference() {
  for z in shelf/*.ZIP; do
    unzip -p "$z" > disk.tmp
    mdir -/ -a -i disk.tmp :: >/dev/null
  done
  rm -f disk.tmp
}
ours() {
  rm -f SHELF.CAT
  "$DEXLO" add --quiet SHELF.CAT shelf
}

: > ref.times
: > ours.times
for _ in $(seq 1 "$runs"); do
  t0=$(now); reference; t1=$(now); ours; t2=$(now)
  echo "$t1 - $t0" | bc >> ref.times
  echo "$t2 - $t1" | bc >> ours.times
done
files=$("$DEXLO" list SHELF.CAT | awk -F '\t' '$7 ~ /\.IMG$/' | wc -l)
[ "$files" -ge $((zips * 30)) ] || { echo "only $files files catalogued inside the images" >&2; exit 1; }
ref=$(median < ref.times)
dexlo=$(median < ours.times)
awk -v n="$zips" -v d="$dexlo" -v s="$ref" -v f="$files" 'BEGIN {
  printf "add of %d zipped diskettes (%d files inside): dexlo %.3f s, unzip + mdir -/ -a %.3f s, ratio %.2fx (aim at most 1.2x)\n",
         n, f, d, s, (s > 0 ? d / s : 0) }'
