#!/usr/bin/env bash
# Builds Dexlo with its tests and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)"
