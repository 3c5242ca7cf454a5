#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh              release-style build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
# TESSEL_WERROR=1 makes compiler warnings errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
options=(-DTESSEL_BUILD_BENCH=ON)  # benchmarks are built, so they keep compiling, but not run
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  options=(-DTESSEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi

options+=(-DTESSEL_WERROR="$([ "${TESSEL_WERROR:-0}" = 1 ] && echo ON || echo OFF)")

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja "${options[@]}"
cmake --build "$build" -j "$(nproc)"

# Tests never touch the user's real documents, configuration or runtime dir.
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" XDG_RUNTIME_DIR="$sandbox/runtime" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
