#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds-per-target]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSEL_BUILD_FUZZ=ON -DTESSEL_BUILD_STUDIO=OFF -DTESSEL_BUILD_TESTS=OFF
cmake --build build-fuzz -j "$(nproc)"

for fuzzer in build-fuzz/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  log="build-fuzz/$name.log"
  dictionary=()
  [ -f "$fuzzer.dict" ] && dictionary=(-dict="$fuzzer.dict")
  # Hand-made inputs that reach deep (a transaction that decodes) seed the
  # corpus; new finds go to the first folder only.
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "== $name for ${seconds}s (log: $log)"
  if ! "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      "${dictionary[@]}" "$corpus" "${seeds[@]}" > "$log" 2>&1; then
    tail -n 80 "$log"
    echo "$name found a problem; the input that shows it is named in $log" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
done
