#!/usr/bin/env bash
# What long names cost the streaming subcommands: list, find --name NOMATCH and
# export --format tsv over a catalog of DEXLO_BENCH_ENTRIES (default 1,000,000) entries
# of long-named files, each directory with a long path, read with its companion file
# (CATALOG.CAT.DXI) and alone (the same catalog file without one). The figure is the
# time per byte read, catalog plus companion against the catalog alone (aim: at most
# 1.2x). Then the memory of a catalog held whole (add of an empty folder into it, as
# the screen holds it): the resident memory the long names add against their bytes
# (aim: at most 1.2x). Medians of DEXLO_BENCH_RUNS (default 5) runs, interleaved.
# Both files are synthesised here (python3), as Dexlo writes them.
# Usage: long_names_bench.sh DEXLO_BINARY
set -euo pipefail
DEXLO=$(realpath "${1:?usage: long_names_bench.sh DEXLO_BINARY}")
entries=${DEXLO_BENCH_ENTRIES:-1000000}
runs=${DEXLO_BENCH_RUNS:-5}
export TZ=UTC LC_ALL=C
unset DEXLO_HEAP
work=$(mktemp -d "${TMPDIR:-/tmp}/dexlo-long-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Volumes of 10 directories of 100 entries, every tenth entry with a comment; each
# entry's long name and each directory's long path in the companion, with the checks
# (CRC-32 of the parent's key, LF, the entry line, LF, the comment line) it is read by.
python3 - "$entries" <<'PY'
import sys, zlib
n = int(sys.argv[1])
vols = (n + 999) // 1000
cat, dxi, ordinal, long_bytes = [], [], 0, 0
def node(line, comment=None, key=b'', fields=None):
    global ordinal, long_bytes
    ordinal += 1
    cat.append(line + b'\r\n')
    if comment is not None:
        cat.append(comment + b'\r\n')
    if fields:
        check = zlib.crc32(key + b'\n' + line + (b'\n' + comment if comment is not None else b''))
        text = b'\t'.join(k + b'=' + v.replace(b'\\', b'\\x5C') for k, v in fields)
        long_bytes += sum(len(v) for _, v in fields)
        dxi.append(b'%d\t%08x\t' % (ordinal, check) + text + b'\n')
left = n
for v in range(1, vols + 1):
    label = b'V%05d:' % v
    node(b'24  1213952 0 F%sT' % (b'T' if v < vols else b'F') + label)
    for d in range(1, 11):
        path = label + b'\\DIR%02d' % d
        long_path = label + b'\\Long Directory Name Number %02d' % d
        node(b'0        0 0 T%sT' % (b'T' if d < 10 else b'F'), path, label, [(b'path', long_path)])
        for e in range(1, 101):
            c = e % 10 == 0
            comment = b'A comment, "quoted", for entry %d' % e if c else None
            line = b'32 %8d 23958 %s%sFF%03d~%03d.TXT' % (e * 997, b'T' if c else b'F', b'T' if e < 100 else b'F', d, e)
            name = b'File with a long name %05d-%02d-%03d of the volume.text' % (v, d, e)
            node(line, comment, path, [(b'name', name)])
data = b''.join(cat)
open('BIG.CAT', 'wb').write(data)
header = b'DEXLO-DXI\t1\tlength=%020d\tcrc32=%08x\n' % (len(data), zlib.crc32(data))
open('BIG.CAT.DXI', 'wb').write(header + b''.join(dxi))
open('long_bytes', 'w').write(str(long_bytes))
PY
cp BIG.CAT ALONE.CAT
cat BIG.CAT BIG.CAT.DXI > /dev/null  # warm
# The companion must be read whole: a check that fails would leave names out.
"$DEXLO" list BIG.CAT > /dev/null 2> list.err
if [ -s list.err ]; then
  echo "the synthesised companion does not match its catalog: $(head -1 list.err)" >&2
  exit 1
fi
cat_bytes=$(stat -c %s BIG.CAT)
dxi_bytes=$(stat -c %s BIG.CAT.DXI)
printf -- '--- %d entries: catalog %.1f MB, companion %.1f MB\n' "$entries" \
  "$(echo "$cat_bytes / 1000000" | bc -l)" "$(echo "$dxi_bytes / 1000000" | bc -l)"

seconds() {  # seconds COMMAND: the wall time of one run in microseconds, output dropped
  local t0 t1
  t0=$(date +%s%N)
  bash -c "$1" > /dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# per_byte NAME JOB: JOB's words after "dexlo", with CAT standing for the catalog.
per_byte() {
  local name=$1 job=$2
  : > with.t; : > alone.t
  for _ in $(seq "$runs"); do
    seconds "'$DEXLO' ${job//CAT/BIG.CAT}" >> with.t
    seconds "'$DEXLO' ${job//CAT/ALONE.CAT}" >> alone.t
  done
  awk -v n="$name" -v w="$(median < with.t)" -v a="$(median < alone.t)" -v cb="$cat_bytes" -v db="$dxi_bytes" 'BEGIN {
    ratio = (w / (cb + db)) / (a / cb)
    printf "  %-22s alone %7.3f s  with companion %7.3f s  per byte read %5.2fx (aim at most 1.2x)\n",
      n, a / 1e6, w / 1e6, ratio }'
}
per_byte "list" "list CAT"
per_byte "find --name NOMATCH" "find CAT --name NOMATCH"
per_byte "export --format tsv" "export CAT --format tsv"

# The catalog held whole: add of an empty folder loads it, then writes it back.
mkdir empty
maxrss() {  # maxrss CATALOG: the largest resident set of the add, in KiB
  { /usr/bin/time -f %M "$DEXLO" add "$1" empty --label EMPTY --quiet 2>&1 >/dev/null || true; } | tail -1
}
cp BIG.CAT HELD.CAT && cp BIG.CAT.DXI HELD.CAT.DXI && cp BIG.CAT PLAIN.CAT
with=$(maxrss HELD.CAT)
alone=$(maxrss PLAIN.CAT)
awk -v w="$with" -v a="$alone" -v b="$(cat long_bytes)" 'BEGIN {
  printf "  held whole (add)       alone %7.1f MiB  with long names %7.1f MiB  growth %5.2fx their %.1f MiB (aim at most 1.2x)\n",
    a / 1024, w / 1024, (w - a) * 1024 / b, b / 1048576 }'
