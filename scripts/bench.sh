#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs every one of them; each prints its
# times and, where it has one, its ratio to a standard tool measured in the same run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" tests
cmake -S "$here" -B "$here/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEXLO_BENCH=ON >/dev/null
ninja -C "$here/build-bench"
for src in "$here"/bench/*_bench.cpp; do
  name=$(basename "$src" .cpp)
  echo "=== $name"
  "$here/build-bench/$name" "$@"
done
echo "=== cli_bench"
"$here/bench/cli_bench.sh" "$here/build-bench/dexlo"
echo "=== stream_bench"
"$here/bench/stream_bench.sh" "$here/build-bench/dexlo"
echo "=== screen_load_bench"
"$here/bench/screen_load_bench.sh" "$here/build-bench/dexlo"
echo "=== nest_bench"
"$here/bench/nest_bench.sh" "$here/build-bench/dexlo"
echo "=== dupes_bench"
"$here/bench/dupes_bench.sh" "$here/build-bench/dexlo"
echo "=== shelf_bench"
"$here/bench/shelf_bench.sh" "$here/build-bench/dexlo"
echo "=== long_names_bench"
"$here/bench/long_names_bench.sh" "$here/build-bench/dexlo"
