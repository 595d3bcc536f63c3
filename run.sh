#!/usr/bin/env bash
# Builds Dexlo and starts it; arguments go to dexlo (see README.md).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$here/build" dexlo
exec "$here/build/dexlo" "$@"
