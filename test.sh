#!/usr/bin/env bash
# Builds Dexlo with its tests and runs every test. The build's progress goes to
# stderr; the test results to stdout.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/build_quietly.sh"
build_quietly "$here" tests
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc)"
