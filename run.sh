#!/usr/bin/env bash
# Builds Dexlo and starts it; arguments go to dexlo (see doc/manual.md). The build says
# nothing when there is nothing to build, and what it says goes to stderr, so that
# stdout is Dexlo's alone (./run.sh --version prints the version only).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/scripts/build_quietly.sh"
build_quietly "$here" run dexlo
exec "$here/build/dexlo" "$@"
