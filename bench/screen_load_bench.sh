#!/usr/bin/env bash
# The screen's load of a large catalog against the catalog reader's own: from launch
# to the View's first key wait (title screen, Enter in the Read box, V), less the
# moments this script takes to notice each wait (DEXLO_TEST_KEYWAIT), against a
# whole-process read of the same file by the catalog reader (catalog_file_bench
# --read-file, beside the binary), with DEXLO_HEAP=2147483647. Catalogs of
# DEXLO_BENCH_ENTRIES (default 10,000,000) entries laid out as catalog_file_bench's;
# medians of DEXLO_BENCH_RUNS (default 5) interleaved runs (aim: at most 1.1x).
# Usage: screen_load_bench.sh DEXLO_BINARY
set -euo pipefail
DEXLO=$(realpath "${1:?usage: screen_load_bench.sh DEXLO_BINARY}")
READER=$(dirname "$DEXLO")/catalog_file_bench
[ -x "$READER" ] || { echo "screen_load_bench: $READER is not built"; exit 0; }
entries=${DEXLO_BENCH_ENTRIES:-10000000}
runs=${DEXLO_BENCH_RUNS:-5}
command -v tmux >/dev/null || { echo "screen_load_bench: tmux is not installed"; exit 0; }
work=$(mktemp -d "${TMPDIR:-/tmp}/dexlo-load-XXXXXX")
sock=dexlo-load-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
awk -v n="$entries" 'BEGIN {
  vols = int((n + 999) / 1000)
  for (v = 1; v <= vols; v++) {
    printf "24  1213952 0 F%sTDISK%d:\r\n", (v < vols ? "T" : "F"), v
    for (d = 1; d <= 10; d++) {
      printf "0        0 0 T%sT\r\nDISK%d:\\DIR%d\r\n", (d < 10 ? "T" : "F"), v, d
      for (e = 1; e <= 100; e++) {
        c = e % 10 == 0
        printf "32 %8d 4753 %s%sFFILE%d.DAT\r\n", e, (c ? "T" : "F"), (e < 100 ? "T" : "F"), e
        if (c) printf "a comment\r\n"
      }
    }
  }
}' > CATALOG.CAT
cat CATALOG.CAT > /dev/null
export DEXLO_HEAP=2147483647 TZ=UTC

now_us() { echo $(( $(date +%s%N) / 1000 )); }
# The key waits dexlo has noted, counted without a process of its own.
waits() { local lines; mapfile -t lines < keywaits; echo "${#lines[@]}"; }
# until_waits N: until dexlo has waited for a key N times.
until_waits() { while [ "$(waits)" -lt "$1" ]; do sleep 0.001; done; }

# The screen's own time: from launch to the title screen's key wait, then from the
# sending of each key to the next wait, up to the View's first. The time this script
# takes to notice a wait before it sends the key is the benchmark's, not dexlo's, and
# is left out; the tmux server is started before the clock.
screen_run() {
  : > keywaits
  local t0 total=0 key n=1
  t0=$(now_us)
  tmux -L "$sock" new-session -d -s load -x 80 -y 25 \
    "cd '$work' && LANG=C.UTF-8 TERM=screen-256color DEXLO_TEST_KEYWAIT='$work/keywaits' '$DEXLO'; sleep 60"
  until_waits 1
  total=$(( $(now_us) - t0 ))
  for key in x Enter v; do  # the title screen, the Read box (CATALOG.CAT), the main menu
    t0=$(now_us)
    tmux -L "$sock" send-keys -t load "$key"
    n=$((n + 1))
    until_waits "$n"
    total=$(( total + $(now_us) - t0 ))
  done
  tmux -L "$sock" kill-session -t load 2>/dev/null || true
  echo "$total"
}
reader_run() {
  local t0 t1
  t0=$(now_us)
  "$READER" --read-file "$work/CATALOG.CAT" || { echo "screen_load_bench: the reader failed" >&2; exit 1; }
  t1=$(now_us)
  echo $((t1 - t0))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
tmux -L "$sock" new-session -d -s idle "sleep 100000"
: > screen.t; : > reader.t
for i in $(seq "$runs"); do
  screen_run >> screen.t
  reader_run >> reader.t
done
awk -v n="$entries" -v s="$(median < screen.t)" -v r="$(median < reader.t)" 'BEGIN {
  printf "screen load of %d entries: launch to the View %.3f s, the reader alone %.3f s, ratio %.2fx (aim at most 1.1x)\n", n, s / 1e6, r / 1e6, s / r }'
