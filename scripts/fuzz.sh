#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/ and runs them.
#   scripts/fuzz.sh           runs each target until stopped (Ctrl-C)
#   scripts/fuzz.sh --ci      runs them for a bounded time (60 s in all), as CI does
#   scripts/fuzz.sh SECONDS   runs each target that long
# A crash leaves its input in build-fuzz/crashes/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

seconds=0
case "${1:-}" in
  --ci) seconds=30 ;;
  "") seconds=0 ;;
  *) seconds="$1" ;;
esac

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZX_BUILD_FUZZ=ON \
  -DZX_BUILD_TESTS=OFF -DZX_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target fuzz

mkdir -p "$dir/crashes"
for target in fuzz_wire_decode fuzz_engine; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  # Seed the corpus with well-formed messages (written by the target itself when it starts).
  ZX_FUZZ_WRITE_SEEDS="$corpus" "$dir/bin/$target" -runs=0 "$corpus" >/dev/null 2>&1
  args=(-max_len=4096 -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$dir/crashes/$target-" -print_final_stats=1)
  if [ "$seconds" -gt 0 ]; then args+=(-max_total_time="$seconds"); fi
  if [ "$seconds" -gt 0 ]; then echo "fuzz: $target for $seconds s" >&2; else echo "fuzz: $target until stopped" >&2; fi
  "$dir/bin/$target" "${args[@]}" "$corpus"
done
