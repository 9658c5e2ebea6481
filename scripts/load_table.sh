#!/usr/bin/env bash
# Runs the room service's load table by hand (not a test): rooms of four, 10 events a second per
# client to the other three, the server pinned to 4 cores and the load generator to others, for each
# client count; one CSV line per run and a Markdown table of the figures.
#   scripts/load_table.sh [CSV] [COUNTS...]      default: docs/load-curve.csv, 1000 2000 3000 4000 6000 8000 10000 12000
# Environment: SERVER_CORES (0-3), LOAD_CORES (4-13), SECONDS_PER_RUN (10), SERVER_BIN (this build's), LABEL (after).
set -euo pipefail
cd "$(dirname "$0")/.."
csv="${1:-docs/load-curve.csv}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 2000 3000 4000 6000 8000 10000 12000)
server_cores="${SERVER_CORES:-0-3}"
load_cores="${LOAD_CORES:-4-13}"
seconds="${SECONDS_PER_RUN:-10}"
label="${LABEL:-after}"
bin_args=()
extra="--rooms-per-address-per-minute 1000000"
if [ -n "${SERVER_BIN:-}" ]; then
  bin_args=(--server-bin "$SERVER_BIN")
  extra="${SERVER_ARGS:-}"
fi
[ -x build/bin/zarnimix-load ] || cmake --build build -j 6 --target zarnimix-load zarnimix-server
rm -f "$csv"
for n in "${counts[@]}"; do
  echo "load: $n clients" >&2
  build/bin/zarnimix-load --spawn --server-cores "$server_cores" --cores "$load_cores" --server-threads 4 --threads 10 \
    --connections "$n" --room-size 4 --rate 10 --seconds "$seconds" --warmup 3 --churn 0 --join-rate 4000 \
    --csv "$csv" --label "$label" "${bin_args[@]}" --server-args "$extra" >&2 || echo "load: run of $n failed" >&2
done
# The table, as docs/performance.md shows it.
echo "| clients | offered deliveries/s | delivered/s | p50 | p99 | server CPU ms per 1,000 deliveries | system calls per delivery | server memory |"
echo "|---|---|---|---|---|---|---|---|"
tail -n +2 "$csv" | awk -F, '{printf "| %s | %s | %s | %.2f ms | %.2f ms | %.1f | %.2f | %.0f MiB |\n", $2, $5, $6, $7, $8, $11, $12, $14}'
