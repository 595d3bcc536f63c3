#!/usr/bin/env bash
# Installs from Debian's packages whatever this machine lacks to build and test Dexlo.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev
      tmux zip unzip mtools dosfstools jlha-utils arc clang libclang-rt-14-dev
      libarchive-dev zlib1g-dev libcli11-dev nlohmann-json3-dev
      # the archive-kinds benchmark makes its archives and times these listers
      arj p7zip-full gcab libarchive-tools unar python3)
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
