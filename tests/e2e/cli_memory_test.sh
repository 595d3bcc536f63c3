#!/usr/bin/env bash
# Subcommands under an address-space limit (ulimit -v): the heap budget starts below
# what the limit leaves, so a catalog too big is refused with the usual message; with
# a budget beyond the limit, memory the system refuses ends the subcommand with "out
# of memory", status 3, and the catalog as it was. A field too long for any number is
# damage, found without gathering it.
set -euo pipefail
DEXLO=${1:?usage: cli_memory_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
command -v mformat >/dev/null || { echo "mformat is not installed"; exit 77; }
export TZ=UTC MTOOLS_SKIP_CHECK=1 LC_ALL=C
unset DEXLO_DRIVES DEXLO_HEAP
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One volume of 1,500,000 entries: about 60 MB in memory.
awk 'BEGIN {
  printf "24        0 0 FFTBIG:\r\n0        0 0 TFT\r\nBIG:\r\n"
  n = 1500000
  for (i = 0; i < n; i++) printf "32      100 8000 F%sFF%07d.TXT\r\n", (i < n - 1 ? "T" : "F"), i
}' > BIG.CAT
cp BIG.CAT BIG.KEEP
mformat -C -f 160 -v ONE -i one.img ::
limit=100000  # KiB
# A sanitizer build reserves far more address space than any such limit allows.
(ulimit -v $limit; exec "$DEXLO" --version) > /dev/null 2>&1 || { echo "dexlo does not start under ulimit -v"; exit 77; }

got=0
(ulimit -v $limit; exec "$DEXLO" add BIG.CAT one.img) > /dev/null 2> err || got=$?
[ "$got" = 3 ] || fail "add under the limit gave status $got: $(cat err)"
grep -qx 'dexlo add: BIG.CAT: not enough memory to read this catalog (DEXLO_HEAP)' err || fail "add: $(cat err)"

got=0
(ulimit -v $limit; DEXLO_HEAP=2000000000 exec "$DEXLO" add BIG.CAT one.img) > /dev/null 2> err || got=$?
[ "$got" = 3 ] || fail "add beyond the limit gave status $got: $(cat err)"
grep -qx 'dexlo add: out of memory' err || fail "add: $(cat err)"
cmp -s BIG.CAT BIG.KEEP || fail "the catalog changed"
if ls -A | grep -q '^\.dexlo-'; then fail "a temporary file was left"; fi

# A damaged catalog with an 80 MB run of digits in one field: damage found at once,
# in little memory, by every reader of catalogs.
{ printf '24        0 0 FFTBIG:\r\n0        0 0 TFT\r\nBIG:\r\n32 '
  head -c 80000000 /dev/zero | tr '\0' 1; printf ' 8000 FFFA.TXT\r\n'; } > DIGITS.CAT
for cmd in "list DIGITS.CAT" "find DIGITS.CAT" "export DIGITS.CAT --format csv" "dupes DIGITS.CAT" \
           "add DIGITS.CAT one.img"; do
  got=0
  (ulimit -v $limit; exec "$DEXLO" $cmd) > /dev/null 2> err || got=$?
  [ "$got" = 3 ] || fail "$cmd on a run of digits gave status $got: $(cat err)"
  grep -q 'DIGITS.CAT: line 4: improper numeric format$' err || fail "$cmd on a run of digits: $(cat err)"
done
echo "cli memory: all passed"
