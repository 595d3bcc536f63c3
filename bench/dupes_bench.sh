#!/usr/bin/env bash
# dexlo dupes over a catalog of DEXLO_BENCH_ENTRIES (default 1000000) entries, made as
# cli_bench.sh makes its catalog (1,000 volumes of the same 1,000 files, so every
# entry is in a group and written), against LC_ALL=C sort --parallel=1 | uniq -d of
# the entries' names, taken from the catalog file beforehand (aim: at most 3x).
# Medians of 5 runs, the two interleaved; the grouping alone (a volume none of whose
# files is held only there: no rows) is timed beside them, and the largest resident
# memory of a run is given per entry.
# Usage: dupes_bench.sh DEXLO_BINARY
set -euo pipefail
DEXLO=$(realpath "${1:?usage: dupes_bench.sh DEXLO_BINARY}")
entries=${DEXLO_BENCH_ENTRIES:-1000000}
runs=5
export LC_ALL=C TZ=UTC
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk -v n="$entries" 'BEGIN {
  per = 1000; vols = int((n + per - 1) / per)
  for (v = 1; v <= vols; v++) {
    printf "24 %8d 0 F%sTV%05d:\r\n", 0, (v < vols ? "T" : "F"), v
    printf "0 %8d 0 TFT\r\n", 0
    printf "V%05d:\r\n", v
    for (e = 1; e <= per; e++)
      printf "32 %8d 23958 F%sFF%07d.%s\r\n", e * 10, (e < per ? "T" : "F"), e, (e % 10 ? "DAT" : "TXT")
  }
}' > BIG.CAT
# The names of the entry lines: what follows the three flags.
awk '/^32 / { sub(/\r$/, ""); sub(/^[^ ]+ +[^ ]+ +[^ ]+ .../, ""); print }' BIG.CAT > names
[ "$(wc -l < names)" = "$entries" ] || { echo "the names were not extracted" >&2; exit 1; }

seconds() {  # seconds COMMAND...: the wall time of one run, its output dropped
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null || [ $? = 1 ]
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc
}
maxrss() {  # maxrss COMMAND...: the largest resident set in KiB
  { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
}
reference() { sort --parallel=1 names | uniq -d; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for _ in $(seq "$runs"); do
  seconds reference >> ref.t
  seconds "$DEXLO" dupes BIG.CAT >> dexlo.t
  seconds "$DEXLO" dupes BIG.CAT --volume V00001 --unique >> groups.t
done
awk -v n="$entries" -v rss="$(maxrss "$DEXLO" dupes BIG.CAT)" -v d="$(median < dexlo.t)" -v g="$(median < groups.t)" -v s="$(median < ref.t)" 'BEGIN {
  printf "dupes over %d entries: dexlo %.3f s, sort | uniq -d %.3f s, ratio %.2fx (aim at most 3x)\n", n, d, s, d / s
  printf "  the grouping without rows: dexlo %.3f s, ratio %.2fx\n", g, g / s
  printf "  largest resident memory: %.1f MiB, %.0f bytes an entry\n", rss / 1024, rss * 1024 / n }'
