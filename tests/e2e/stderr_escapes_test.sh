#!/usr/bin/env bash
# Outside text on stderr carries no control character: an ESC, a CSI in UTF-8 and a raw
# CSI byte fed to every operand and option of the screen's command line and of each
# subcommand come back as "_", and no other byte of stderr is a C0 or C1 control.
set -euo pipefail
DEXLO=${1:?usage: stderr_escapes_test.sh DEXLO_BINARY}
source "$(dirname "$0")/cli_support.sh"
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 77; }
export TZ=UTC LC_ALL=C
unset DEXLO_DRIVES DEXLO_HEAP
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mkdir src && echo x >src/a.txt
status 0 add --quiet C.CAT src
h=$'\e[31m\xc2\x9b1m\x9b2m'
shown='_[31m_1m_2m'

# Each case is one command line, its words separated by "|"; H stands for the hostile text.
cases=(
  "--H" "--drive|H" "--drive|Q=H" "H.CAT" "help|H" "--H|add"
  "add|H.CAT|src" "add|--quiet|D.CAT|src/H" "add|--label|H|D.CAT|src" "add|--H|D.CAT|src"
  "add|--quiet|D.CAT|H.ZIP" "add|C.CAT|--no-wait|H"
  "list|H.CAT" "list|C.CAT|H" "list|--format|H|C.CAT" "list|--H|C.CAT"
  "find|H.CAT" "find|C.CAT|--name|H" "find|C.CAT|--comment|H" "find|C.CAT|--min-size|H"
  "find|C.CAT|--max-size|H" "find|C.CAT|--after|H" "find|C.CAT|--before|H" "find|C.CAT|--format|H"
  "find|--H|C.CAT" "find|C.CAT|H"
  "export|H.CAT|--format|csv" "export|C.CAT|--format|H" "export|--H|C.CAT"
  "dupes|H.CAT" "dupes|C.CAT|--by|H" "dupes|C.CAT|--volume|H" "dupes|C.CAT|--volume|H|--unique"
  "dupes|C.CAT|--format|H" "dupes|--H|C.CAT" "dupes|C.CAT|H"
)
for c in "${cases[@]}"; do
  IFS='|' read -ra words <<<"${c//H/$h}"
  "$DEXLO" "${words[@]}" >/dev/null 2>err </dev/null || true
  python3 - "$c" err <<'PY' || exit 1
import sys
case, path = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
text = data.decode("utf-8", errors="surrogateescape")
for ch in text:
    o = ord(ch)
    raw = 0xDC80 <= o <= 0xDC9F          # a raw 0x80-0x9F byte outside UTF-8
    if (o < 32 and ch != "\n") or 0x7F <= o <= 0x9F or raw:
        print(f"FAIL: {case}: control {o:#x} on stderr: {data!r}", file=sys.stderr)
        sys.exit(1)
PY
done
# The text itself is shown, with _ for each control.
status 2 dupes C.CAT --volume "$h"
grep -qF "no volume $shown" err || fail "dupes --volume: $(cat err)"
"$DEXLO" add C.CAT "/x$h" 2>err || true
grep -qF "/x$shown" err || fail "add: $(cat err)"
echo "stderr escapes: all passed"
