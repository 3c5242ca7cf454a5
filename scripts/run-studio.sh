#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessel Studio.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target TesselStudio
exec build/studio/TesselStudio "$@"
