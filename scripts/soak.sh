#!/usr/bin/env bash
# The cluster soak, by hand (never in CI): a redis-server and two zarnimix-server nodes of this build,
# 10,000 connections in rooms of four dealt round the nodes, every player raising events to the other
# three at a steady rate for 10 minutes. Prints a line a minute (deliveries a second, latency
# percentiles of that minute, each node's memory), then every event accounted for (raised, delivered,
# out of order, missing) and each node's memory at the start and the end.
#   scripts/soak.sh [LOG]        default: the terminal only
# Environment: CONNECTIONS (10000), SOAK_SECONDS (600), RATE (events a second per player, 5),
# SERVER_CORES (taskset form per node, A:B; default: none), LOAD_CORES, REDIS_CORES.
set -euo pipefail
cd "$(dirname "$0")/.."
log="${1:-/dev/null}"
cmake --build build -j 6 --target zarnimix-load zarnimix-server >&2
args=(--spawn --nodes 2 --soak --connections "${CONNECTIONS:-10000}" --room-size 4 --rate "${RATE:-5}"
      --seconds "${SOAK_SECONDS:-600}" --warmup 3 --server-threads 4 --threads 8 --join-rate 4000
      --server-args "--rooms-per-address-per-minute 1000000")
[ -n "${SERVER_CORES:-}" ] && args+=(--server-cores "$SERVER_CORES")
[ -n "${LOAD_CORES:-}" ] && args+=(--cores "$LOAD_CORES")
[ -n "${REDIS_CORES:-}" ] && args+=(--redis-cores "$REDIS_CORES")
echo "soak: $(date -u +%FT%TZ), load average $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$log"
build/bin/zarnimix-load "${args[@]}" | tee -a "$log"
