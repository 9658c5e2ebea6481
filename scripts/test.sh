#!/usr/bin/env bash
# Builds and runs every test. With --sanitize: the same tests built with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  bash scripts/build.sh --sanitize
  dir=build-asan
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
  bash scripts/build.sh
fi
# No display is needed: tests draw with the off-screen renderer and play silently.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
