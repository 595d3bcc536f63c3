#!/usr/bin/env bash
# find, list and export of a catalog file against the tools beside them, as whole
# processes, on catalogs of 1,000,000 and 10,000,000 entries synthesised here (as
# cli_bench.sh lays them out; every tenth entry with a comment). Each job is run
# DEXLO_BENCH_RUNS times (default 5) interleaved with its reference, warm cache, and
# the medians are compared:
#   find --name NOMATCH                 against grep -c NOMATCH    (aim: at most 3x)
#   list, export --format tsv           against tr ' ' '\t'        (aim: at most 2.5x)
#   export --format csv                 against tr ' ' '\t'        (aim: at most 3x)
#   export --format json                against tr ' ' '\t'        (aim: at most 3.5x)
# beside the floor of any pass over the file, bench/line_floor.cpp (the file read in
# large blocks, its lines split with memchr, nothing else), and the largest resident
# memory of find, list and export at 10M against 1M (aim: within 4 MiB). grep writes
# its count to a file: with its output on /dev/null GNU grep stops at the first match.
# DEXLO_BENCH_SIZES="1000000" runs one size only.
# Usage: stream_bench.sh DEXLO_BINARY (line_floor is looked for beside it)
set -euo pipefail
DEXLO=$(realpath "${1:?usage: stream_bench.sh DEXLO_BINARY}")
FLOOR=$(dirname "$DEXLO")/line_floor
runs=${DEXLO_BENCH_RUNS:-5}
sizes=${DEXLO_BENCH_SIZES:-"1000000 10000000"}
export TZ=UTC
unset DEXLO_HEAP
work=$(mktemp -d "${TMPDIR:-/tmp}/dexlo-stream-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The catalog: volumes of 10 directories of 100 entries.
make_catalog() {  # make_catalog ENTRIES FILE
  awk -v n="$1" 'BEGIN {
    vols = int((n + 999) / 1000)
    for (v = 1; v <= vols; v++) {
      printf "24  1213952 0 F%sTV%05d:\r\n", (v < vols ? "T" : "F"), v
      for (d = 1; d <= 10; d++) {
        printf "0        0 0 T%sT\r\nV%05d:\\DIR%02d\r\n", (d < 10 ? "T" : "F"), v, d
        for (e = 1; e <= 100; e++) {
          c = e % 10 == 0
          printf "32 %8d 23958 %s%sFF%05d%03d.%s\r\n", e * 997, (c ? "T" : "F"), (e < 100 ? "T" : "F"), v, e, (e % 10 ? "DAT" : "TXT")
          if (c) printf "A comment, \"quoted\", for entry %d\r\n", e
        }
      }
    }
  }' > "$2"
}

seconds() {  # seconds COMMAND...: the wall time of one run, stdout to /dev/null
  local t0 t1
  t0=$(date +%s%N)
  "$@" > /dev/null || true
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))  # microseconds
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
maxrss() {  # maxrss COMMAND...: the largest resident set in KiB
  { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
}

# compare NAME AIM "DEXLO COMMAND" "REFERENCE COMMAND"
compare() {
  local name=$1 aim=$2 mine=$3 ref=$4 i
  : > mine.t; : > ref.t
  for i in $(seq "$runs"); do
    seconds bash -c "$mine" >> mine.t
    seconds bash -c "LC_ALL=C $ref" >> ref.t
  done
  awk -v n="$name" -v d="$(median < mine.t)" -v s="$(median < ref.t)" -v aim="$aim" 'BEGIN {
    goal = aim == "-" ? "" : " (aim at most " aim "x)"
    printf "  %-34s %8.3f s  reference %8.3f s  ratio %5.2fx%s\n", n, d / 1e6, s / 1e6, d / s, goal }'
}

declare -A rss
for n in $sizes; do
  make_catalog "$n" BIG.CAT
  cat BIG.CAT > /dev/null  # warm
  echo "--- $n entries ($(du -m BIG.CAT | cut -f1) MB)"
  compare "floor (memchr lines) vs grep -c" - "'$FLOOR' BIG.CAT" "grep -c NOMATCH BIG.CAT > grep.out"
  compare "floor (memchr lines) vs tr" - "'$FLOOR' BIG.CAT" "tr ' ' '\t' < BIG.CAT > /dev/null"
  compare "find --name NOMATCH vs grep -c" 3 "'$DEXLO' find BIG.CAT --name NOMATCH" "grep -c NOMATCH BIG.CAT > grep.out"
  compare "list vs tr" 2.5 "'$DEXLO' list BIG.CAT > /dev/null" "tr ' ' '\t' < BIG.CAT > /dev/null"
  compare "export --format tsv vs tr" 2.5 "'$DEXLO' export BIG.CAT --format tsv > /dev/null" "tr ' ' '\t' < BIG.CAT > /dev/null"
  compare "export --format csv vs tr" 3 "'$DEXLO' export BIG.CAT --format csv > /dev/null" "tr ' ' '\t' < BIG.CAT > /dev/null"
  compare "export --format json vs tr" 3.5 "'$DEXLO' export BIG.CAT --format json > /dev/null" "tr ' ' '\t' < BIG.CAT > /dev/null"
  for job in "find BIG.CAT --name NOMATCH" "list BIG.CAT" "export BIG.CAT --format json"; do
    # shellcheck disable=SC2086
    rss["$n ${job%% *}"]=$(maxrss "$DEXLO" $job)
  done
  printf "  max RSS: find %d KiB, list %d KiB, export %d KiB\n" \
    "${rss[$n find]}" "${rss[$n list]}" "${rss[$n export]}"
done
set -- $sizes
if [ $# -ge 2 ]; then
  for job in find list export; do
    growth=$(( ${rss[$2 $job]} - ${rss[$1 $job]} ))
    echo "  $job: max RSS at $2 is $growth KiB above $1 (aim: within 4096 KiB)"
  done
fi
