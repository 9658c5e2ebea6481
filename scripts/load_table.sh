#!/usr/bin/env bash
# Runs the room service's load table by hand (not a test): rooms of four, 10 events a second per
# client to the other three, the server pinned to 4 cores and the load generator to others, for each
# client count; one CSV line per run and a Markdown table of the figures.
#   scripts/load_table.sh [CSV] [COUNTS...]      default: docs/load-curve.csv, 1000 2000 3000 4000 6000 8000 10000 12000
# Environment: SERVER_CORES and LOAD_CORES (default: before each run, the 4 least busy cores for the
# server and the next 8 for the load generator, as /proc/stat shows them over a second: on a shared
# machine a pinned core may be busy with somebody else's work), SECONDS_PER_RUN (10), SERVER_BIN (this
# build's), SERVER_ARGS (more arguments for the server, such as --io io_uring; with SERVER_BIN, all of
# them), LABEL (after).
set -euo pipefail
cd "$(dirname "$0")/.."
csv="${1:-docs/load-curve.csv}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 2000 3000 4000 6000 8000 10000 12000)
# The cores by how busy they were over the last second, least busy first.
cores_by_idleness() {
  grep '^cpu[0-9]' /proc/stat > /tmp/zx-load-stat1
  sleep 1
  grep '^cpu[0-9]' /proc/stat | paste /tmp/zx-load-stat1 - | awk '{
    b1=$2+$3+$4+$7+$8; t1=b1+$5+$6; b2=$13+$14+$15+$18+$19; t2=b2+$16+$17;
    printf "%s %f\n", substr($1,4), (b2-b1)/((t2-t1)>0?(t2-t1):1) }' | sort -k2 -n | awk '{print $1}'
  rm -f /tmp/zx-load-stat1
}
seconds="${SECONDS_PER_RUN:-10}"
label="${LABEL:-after}"
bin_args=()
extra="--rooms-per-address-per-minute 1000000 ${SERVER_ARGS:-}"
if [ -n "${SERVER_BIN:-}" ]; then
  bin_args=(--server-bin "$SERVER_BIN")
  extra="${SERVER_ARGS:-}"
fi
[ -x build/bin/zarnimix-load ] || cmake --build build -j 6 --target zarnimix-load zarnimix-server
rm -f "$csv"
for n in "${counts[@]}"; do
  server_cores="${SERVER_CORES:-}"
  load_cores="${LOAD_CORES:-}"
  if [ -z "$server_cores" ] || [ -z "$load_cores" ]; then
    mapfile -t free < <(cores_by_idleness)
    server_cores="${SERVER_CORES:-$(IFS=,; echo "${free[*]:0:4}")}"
    load_cores="${LOAD_CORES:-$(IFS=,; echo "${free[*]:4:8}")}"
  fi
  echo "load: $n clients, server on cores $server_cores, generator on $load_cores" >&2
  build/bin/zarnimix-load --spawn --server-cores "$server_cores" --cores "$load_cores" --server-threads 4 --threads 10 \
    --connections "$n" --room-size 4 --rate 10 --seconds "$seconds" --warmup 3 --churn 0 --join-rate 4000 \
    --csv "$csv" --label "$label" "${bin_args[@]}" --server-args "$extra" >&2 || echo "load: run of $n failed" >&2
done
# The table, as docs/performance.md shows it.
echo "| clients | offered deliveries/s | delivered/s | p50 | p99 | server CPU ms per 1,000 deliveries | system calls per delivery | server memory |"
echo "|---|---|---|---|---|---|---|---|"
tail -n +2 "$csv" | awk -F, '{printf "| %s | %s | %s | %.2f ms | %.2f ms | %.1f | %.2f | %.0f MiB |\n", $2, $5, $6, $7, $8, $11, $12, $14}'
