#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every source file the build compiles
# (BUILD/compile_commands.json; BUILD is build unless given), in parallel; fails on any
# finding, which it lists. TIDY_JOBS sets how many run at once (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
db=${1:-build}
top=$(pwd)
[ -f "$db/compile_commands.json" ] || { echo "tidy.sh: no $db/compile_commands.json: build first" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
run-clang-tidy -p "$db" -j "${TIDY_JOBS:-$(nproc)}" -quiet "^$top/(?!build)" >"$out" 2>&1 || status=$?
sed -i 's/\x1b\[[0-9;]*m//g' "$out"  # its colours
if grep -qE "(warning|error):" "$out" || [ "$status" -ne 0 ]; then
  grep -E -A3 "(warning|error):" "$out" >&2 || cat "$out" >&2
  echo "tidy.sh: clang-tidy found the above" >&2
  exit 1
fi
echo "clang-tidy: clean"
