#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the
# fuzzers need. Idempotent: does nothing when everything is already present.
set -euo pipefail

packages=(
  cmake g++ pkg-config ninja-build dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  libsecp256k1-dev libunivalue-dev libedit-dev
  qt6-base-dev fonts-dejavu-core
  neovim
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The debug adapter's test client runs on Node.js; a Node.js from elsewhere
# that brings its own npm serves as well as Debian's.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
