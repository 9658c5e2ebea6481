#!/usr/bin/env bash
# Draws the room service's overload curve from the load tool's CSV (scripts/load_table.sh): offered
# against delivered deliveries a second, and the p99 latency, into a PNG.
#   scripts/plot.sh [CSV] [PNG] [BEFORE_CSV] [BEFORE_NAME]
#     default: docs/load-curve.csv -> docs/load-curve.png, with docs/load-curve-before.csv (the server
#     before its event loops) drawn dashed beside it when that file exists, named BEFORE_NAME ("before")
set -euo pipefail
cd "$(dirname "$0")/.."
csv="${1:-docs/load-curve.csv}"
png="${2:-docs/load-curve.png}"
before="${3:-docs/load-curve-before.csv}"
before_name="${4:-before}"
command -v gnuplot >/dev/null || bash scripts/setup.sh
if [ ! -s "$csv" ]; then
  echo "plot: $csv is missing or empty; run scripts/load_table.sh first" >&2
  exit 1
fi
gnuplot <<GP
set terminal pngcairo size 1000,600 font "DejaVu Sans,11" noenhanced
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
set style line 1 lc rgb "#7a7a7a" lw 2 pt 7
set style line 2 lc rgb "#1f77b4" lw 3 pt 7
set style line 3 lc rgb "#d62728" lw 2 pt 5
set style line 4 lc rgb "#1f77b4" lw 2 pt 6 dt 2
set style line 5 lc rgb "#d62728" lw 2 pt 4 dt 2
set style line 6 lc rgb "#2ca02c" lw 1 dt 3
plot "$csv" using 2:(\$2*\$4*(\$3-1)) every ::1 with lines ls 6 title "offered (clients x rate x 3)", \
     "$csv" using 2:5 every ::1 with linespoints ls 1 title "offered (what the generator managed)", \
     "$csv" using 2:6 every ::1 with linespoints ls 2 title "delivered", \
     "$csv" using 2:8 every ::1 axes x1y2 with linespoints ls 3 title "p99 latency (right)"$( [ -s "$before" ] && printf ', \\\n     "%s" using 2:6 every ::1 with linespoints ls 4 title "delivered, %s", \\\n     "%s" using 2:8 every ::1 axes x1y2 with linespoints ls 5 title "p99, %s (right)"' "$before" "$before_name" "$before" "$before_name")
GP
echo "plot: wrote $png" >&2
