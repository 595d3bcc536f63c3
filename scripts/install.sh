#!/usr/bin/env bash
# Builds Dexlo and installs it under PREFIX (default ~/.local): bin/dexlo, the manual
# page share/man/man1/dexlo.1, and bash and zsh completion.
# Usage: scripts/install.sh [PREFIX]
set -euo pipefail
prefix=${1:-$HOME/.local}
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target dexlo dexlo_docs
cmake --install build --prefix "$prefix"
