#!/bin/sh
# Peak resident size of the game through levels 1-5, headless and in a window (under Xvfb when
# there is no display): one autoplayed run a level, each to its end.
# Usage: bench/memory/resident.sh [path/to/kestrune] [levels]
set -eu
game=${1:-build/release/app/kestrune}
levels=${2:-"1 2 3 4 5"}
only=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
peak() { awk -F': ' '/Maximum resident set size/ { printf "%.1f MB\n", $2 / 1024 }' "$1"; }
run() {
  mode=$1
  shift
  for level in $levels; do
    /usr/bin/time -v "$@" --level "$level" --autoplay --until-end --frames 20000 --fps 60 \
      --seed 1 --mute all --save "$out/s$mode$level.db" >/dev/null 2>"$out/t" || {
      echo "$mode level $level failed:" >&2
      tail -5 "$out/t" >&2
      exit 1
    }
    echo "$mode level $level: $(peak "$out/t")"
  done
}
[ "$only" = window ] || run headless "$game" --headless
if [ -n "${DISPLAY:-}" ]; then
  run window "$game"
else
  # The script runs inside Xvfb so that the X server's size is not counted with the game's.
  xvfb-run -a -s "-screen 0 1280x1280x24" sh "$0" "$game" "$levels" window
fi
