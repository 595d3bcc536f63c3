#!/usr/bin/env bash
# Installs from Debian's packages whatever this machine lacks: to build and run Dexlo,
# or with "tests" also to build and run its tests, fuzzers and benchmarks.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config python3 libncurses-dev libarchive-dev zlib1g-dev
      libcli11-dev nlohmann-json3-dev libutf8proc-dev)
if [ "${1:-}" = tests ]; then
  pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev clang-format clang-tidy man-db
         # tools the tests and benchmarks make or list their fixtures with
         zip unzip mtools dosfstools fdisk jlha-utils arc arj p7zip-full gcab
         libarchive-tools unar genisoimage qemu-utils)
fi
need=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
