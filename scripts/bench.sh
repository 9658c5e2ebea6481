#!/usr/bin/env bash
# Builds and runs the benchmarks, printing the figures recorded in docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for b in build/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
# Resident memory of the real app, headless, after ten seconds on the menu.
data=$(mktemp -d)
coproc APP { exec ./build/bin/zarnimix --headless --control stdio --data-dir "$data" --seed 1; }
echo '{"cmd":"advance","seconds":10}' >&"${APP[1]}"
read -r _ <&"${APP[0]}"
echo "== zarnimix --headless on the menu: $(grep VmRSS /proc/$APP_PID/status)"
echo '{"cmd":"quit"}' >&"${APP[1]}"
wait "$APP_PID" || true
rm -rf "$data"
# The app's memory while a room service floods it (needs python3).
if command -v python3 >/dev/null; then
  echo "== zarnimix --headless --control stdio, idle while a room service floods it"
  python3 bench/client_flood.py build/bin/zarnimix
fi

# Resident memory in each 3D arcade game, headless, after playing into it for 8 s with frames drawn (the GL
# context, the rasterizer's threads and the meshes loaded).
for game in "ClickOnAttackBall StartGame" "ClickOnColorHelix -" "ClickOnSinglePlayerGame(1) -"; do
  set -- $game
  data=$(mktemp -d)
  coproc APP { exec ./build/bin/zarnimix --headless --control stdio --data-dir "$data" --seed 1; }
  for c in '{"cmd":"tap","target":"ClickOnLaterBtn"}' '{"cmd":"tap","target":"SelectYourMood(2)"}' \
           "{\"cmd\":\"tap\",\"target\":\"$1\"}" '{"cmd":"advance","seconds":10}' \
           "{\"cmd\":\"tap\",\"target\":\"$2\"}" '{"cmd":"press","x":540,"y":1100}' \
           '{"cmd":"advance","seconds":8}' "{\"cmd\":\"screenshot\",\"path\":\"$data/shot.png\"}" '{"cmd":"scene"}'; do
    echo "$c" >&"${APP[1]}"
    read -r answer <&"${APP[0]}"
  done
  echo "== zarnimix --headless in $answer: $(grep -E "VmRSS|RssAnon|RssFile" /proc/$APP_PID/status | tr -s " \t\n" " ")"
  echo '{"cmd":"quit"}' >&"${APP[1]}"
  wait "$APP_PID" || true
  rm -rf "$data"
done
