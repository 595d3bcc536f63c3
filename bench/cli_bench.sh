#!/usr/bin/env bash
# The subcommands against standard tools, in one run each, printing both times and
# the ratio:
#   dexlo add of DEXLO_BENCH_IMAGES (default 1000) 1.44 MB images of 30 files each,
#   against mdir -/ over the same images (aim: at most 0.5x);
#   dexlo add of DEXLO_BENCH_SOURCES (default 4000) unlabelled images, each a source of
#   its own that gets a made-up label, against the same images read as one folder
#   (aim: at most 1.5x; medians of three interleaved runs);
#   dexlo add of as many ZIPs, each a source, all in one folder, against that folder
#   (aim: at most 5x, medians of three interleaved runs);
#   dexlo find --name over a catalog of DEXLO_BENCH_ENTRIES (default 1000000) entries,
#   against grep -c of the catalog file (aim: at most 3x). grep writes to a file: with
#   its output on /dev/null GNU grep stops at the first match.
# Usage: cli_bench.sh DEXLO_BINARY
set -euo pipefail
DEXLO=${1:?usage: cli_bench.sh DEXLO_BINARY}
images=${DEXLO_BENCH_IMAGES:-1000}
sources=${DEXLO_BENCH_SOURCES:-4000}
entries=${DEXLO_BENCH_ENTRIES:-1000000}
export MTOOLS_SKIP_CHECK=1 LC_ALL=C TZ=UTC
. "$(dirname "$0")/diskettes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"


# --- add against mdir -/ ------------------------------------------------------------
mkdir images
make_template  # unlabelled: each gets the next DISKnnn
for i in $(seq -w 1 "$images"); do cp template.img "images/D$i.img"; done
t0=$(now)
for f in images/*.img; do mdir -/ -i "$f" :: >/dev/null; done
t1=$(now)
"$DEXLO" add --quiet BENCH.CAT images/*.img
t2=$(now)
report "add of $images images" "$(echo "$t2 - $t1" | bc)" "mdir -/" "$(echo "$t1 - $t0" | bc)" 0.5

# --- add of unlabelled sources against the same images in one folder ---------------
runs=3  # the interleaved add figures: medians of three
mkdir many
for i in $(seq -w 1 "$sources"); do cp template.img "many/D$i.img"; done
each() { rm -f SOURCES.CAT*; "$DEXLO" add --quiet SOURCES.CAT many/*.img; }
whole() { rm -f FOLDER.CAT*; "$DEXLO" add --quiet FOLDER.CAT many; }
interleave one each folder whole
grep -q "^DISK$(printf '%03d' "$sources"):" SOURCES.CAT || { echo "cli_bench: the labels are not DISK001 to DISK$sources" >&2; exit 1; }
report "add of $sources unlabelled sources" "$(median < one.times)" "one folder" "$(median < folder.times)" 1.5

# --- add of archives given one by one, all in one folder, against that folder ---------
# Each source is looked up in its folder by name, not found in a listing of the whole
# folder (which made the job quadratic: 29 s for 1000 of 4000).
mkdir zips
(cd files && zip -q ../one.zip FILE01.DAT FILE02.DAT)
for i in $(seq -w 1 "$sources"); do cp one.zip "zips/Z$i.zip"; done
each() { rm -f ZIPS.CAT*; "$DEXLO" add --quiet ZIPS.CAT zips/*.zip; }
whole() { rm -f ZIPFOLDER.CAT*; "$DEXLO" add --quiet ZIPFOLDER.CAT zips; }
interleave one each folder whole
report "add of $sources zip sources in one folder" "$(median < one.times)" "the folder" "$(median < folder.times)" 5

# --- find --name against grep -c ----------------------------------------------------
# A catalog file as the writer lays it out: per volume a root directory node and its
# entries, each line "Attr Size Date" and the flags (comment, next sibling, children).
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
t0=$(now)
grep -c 'TXT' BIG.CAT > grep.out
t1=$(now)
"$DEXLO" find BIG.CAT --name '*.TXT' >/dev/null
t2=$(now)
report "find --name over $entries entries" "$(echo "$t2 - $t1" | bc)" "grep -c" "$(echo "$t1 - $t0" | bc)" 3
