#!/usr/bin/env bash
# Builds the app and starts it in a window. Arguments go to zarnimix (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh zarnimix
exec ./build/bin/zarnimix "$@"
