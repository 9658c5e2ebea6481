#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [--sanitize] [extra targets...]
#   default     build/        everything (app, server, tests, benchmarks)
#   --sanitize  build-asan/   the tests and the programs they start, with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
targets=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DZX_SANITIZE=ON -DZX_BUILD_BENCH=OFF)
  targets=(--target zx_tests)
fi
targets+=("$@")
[ ${#targets[@]} -gt 0 ] && [ "${targets[0]}" != "--target" ] && targets=(--target "${targets[@]}")

# The compiler cache lives outside the checkout (so a fresh clone reuses it) and ignores where the
# checkout is, so clones in other folders hit the same entries.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
