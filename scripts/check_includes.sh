#!/usr/bin/env bash
# Fails when two folders of the code include each other. The folders are the top-level ones of src/ and
# server/, with src/platform, src/party and src/arcade counted by their subfolders (each engine adapter and
# each game is a folder of its own). Where two pieces call each other both ways, one reaches the other
# through a notification or a small interface instead (see the README's layout).
set -euo pipefail
cd "$(dirname "$0")/.."

# The folder a path belongs to, as it is counted here.
folder_of() {
  case "$1" in
    src/platform/*/* | src/party/*/* | src/arcade/*/*) echo "$1" | cut -d/ -f1-3 ;;
    src/*/* | server/*/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "" ;;
  esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(folder_of "$file")
  [ -n "$from" ] || continue
  { grep -oE '^#include "[^"]+"' "$file" || true; } | sed -E 's/^#include "([^"]+)"/\1/' | while IFS= read -r inc; do
    case "$inc" in
      platform/* | shell/* | online/* | party/* | results/* | arcade/* | rewards/* | ads/* | services/* | app/*)
        to=$(folder_of "src/$inc") ;;
      server/*) to=$(folder_of "$inc") ;;
      *) continue ;;
    esac
    if [ -n "$to" ] && [ "$to" != "$from" ]; then echo "$from $to"; fi
  done
done < <(git ls-files 'src/*.h' 'src/*.cpp' 'server/*.h' 'server/*.cpp') | sort -u > "$edges"

status=0
while read -r a b; do
  if [[ "$a" < "$b" ]] && grep -qx "$b $a" "$edges"; then
    echo "include cycle: $a and $b include each other" >&2
    grep -l -E "#include \"${b#src/}/" $(git ls-files "$a/*") 2>/dev/null | sed "s|^|  $a -> $b: |" >&2 || true
    grep -l -E "#include \"${a#src/}/" $(git ls-files "$b/*") 2>/dev/null | sed "s|^|  $b -> $a: |" >&2 || true
    status=1
  fi
done < "$edges"
if [ $status -eq 0 ]; then echo "include graph: no two folders include each other ($(wc -l < "$edges") edges)"; fi
exit $status
