#!/usr/bin/env bash
# Runs the room service's cluster figures by hand (not a test): deliveries a second with one, two and
# three nodes on this machine, each node a zarnimix-server pinned to cores of its own, one redis-server
# beside them (with two or three nodes), the load generator on the remaining cores; rooms of four, 10
# events a second per client to the other three. Then the cross-node random join and the directory's
# update rate (zarnimix-cluster-bench). One CSV line per run and a Markdown table.
#   scripts/cluster_table.sh [CSV] [NODES:CLIENTS...]   default: docs/cluster-curve.csv and
#                                                        1:3000 2:6000 3:9000 1:9000 2:9000
# Environment: NODE_CORES (cores of each node, "0-1:2-3:4-5"), THREADS_PER_NODE (2), REDIS_CORES (6),
# LOAD_CORES (7-14), SECONDS_PER_RUN (10).
set -euo pipefail
cd "$(dirname "$0")/.."
csv="${1:-docs/cluster-curve.csv}"
shift || true
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(1:3000 2:6000 3:9000 1:9000 2:9000)
node_cores="${NODE_CORES:-0-1:2-3:4-5}"
threads="${THREADS_PER_NODE:-2}"
redis_cores="${REDIS_CORES:-6}"
load_cores="${LOAD_CORES:-7-14}"
seconds="${SECONDS_PER_RUN:-10}"
[ -x build/bin/zarnimix-load ] || cmake --build build -j 6 --target zarnimix-load zarnimix-server zarnimix-cluster-bench
rm -f "$csv"
for run in "${runs[@]}"; do
  nodes="${run%%:*}"
  clients="${run#*:}"
  echo "cluster: $nodes node(s), $clients clients, nodes on $node_cores, load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
  build/bin/zarnimix-load --spawn --nodes "$nodes" --server-cores "$node_cores" --server-threads "$threads" \
    --redis-cores "$redis_cores" --cores "$load_cores" --threads 10 --connections "$clients" --room-size 4 \
    --rate 10 --seconds "$seconds" --warmup 3 --churn 0 --join-rate 4000 --csv "$csv" --label "nodes-$nodes" \
    --server-args "--rooms-per-address-per-minute 1000000" >&2 || echo "cluster: run $run failed" >&2
done
echo "| nodes | clients | offered deliveries/s | delivered/s | p50 | p99 | server CPU ms per 1,000 deliveries (all nodes) | system calls per delivery | memory (all nodes) |"
echo "|---|---|---|---|---|---|---|---|---|"
tail -n +2 "$csv" | awk -F, '{sub("nodes-","",$1); printf "| %s | %s | %s | %s | %.2f ms | %.2f ms | %.1f | %.2f | %.0f MiB |\n", $1, $2, $5, $6, $7, $8, $11, $12, $14}'
echo "cluster-bench: load average $(cut -d' ' -f1-3 /proc/loadavg)" >&2
build/bin/zarnimix-cluster-bench --node-cores 0-3:4-7 --redis-cores 8 --cores 9-14 --updaters "${UPDATERS:-1000}" \
  --update-seconds 10 2>&1 | grep -v 'level='
