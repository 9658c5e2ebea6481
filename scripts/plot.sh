#!/usr/bin/env bash
# Draws the room service's overload curve from the load tool's CSV (scripts/load_table.sh): offered
# against delivered deliveries a second, and the p99 latency, into a PNG.
#   scripts/plot.sh [CSV] [PNG]      default: docs/load-curve.csv -> docs/load-curve.png
set -euo pipefail
cd "$(dirname "$0")/.."
csv="${1:-docs/load-curve.csv}"
png="${2:-docs/load-curve.png}"
command -v gnuplot >/dev/null || bash scripts/setup.sh
if [ ! -s "$csv" ]; then
  echo "plot: $csv is missing or empty; run scripts/load_table.sh first" >&2
  exit 1
fi
gnuplot <<GP
set terminal pngcairo size 1000,600 font "DejaVu Sans,11"
set output "$png"
set datafile separator ","
set key top left
set title "Room service under load: rooms of four, 10 events/s per client, server on 4 cores"
set xlabel "clients"
set ylabel "deliveries per second"
set y2label "p99 latency (ms)"
set y2tics
set logscale y2
set ytics nomirror
set grid
plot "$csv" using 2:5 every ::1 with linespoints title "offered", \
     "$csv" using 2:6 every ::1 with linespoints title "delivered", \
     "$csv" using 2:8 every ::1 axes x1y2 with linespoints title "p99 latency (right)"
GP
echo "plot: wrote $png" >&2
