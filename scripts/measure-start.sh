#!/usr/bin/env bash
# Windowed start under Xvfb with no graphics card: when the first frame is shown and when
# the game is playable (the loading screen gone), from the launch of the process, and the memory
# held by then. The main thread's CPU time to the first frame is the part a busy machine does not
# stretch. Usage: scripts/measure-start.sh [BUILD_DIR] [RUNS] (default 5 runs; medians);
# WAYFARER_RENDERER=opengl|software|auto (default auto) picks how the window is drawn.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
renderer=${WAYFARER_RENDERER:-auto}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "at 6 quit" >"$work/quit.script"
for i in $(seq "$runs"); do
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 1080x1920x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        "$build/app/wayfarer" --data-dir "$work/data" --report-start --renderer "$renderer" --script "$work/quit.script" \
        >>"$work/report.txt" 2>&1
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
least() { sort -n | head -1; }
first=$(awk '/^first frame shown/ { print $4 }' "$work/report.txt" | median)
firstLeast=$(awk '/^first frame shown/ { print $4 }' "$work/report.txt" | least)
firstCpu=$(awk '/^first frame shown/ { print $8 }' "$work/report.txt" | median)
firstRss=$(awk '/^first frame shown/ { print $(NF - 1) }' "$work/report.txt" | median)
playable=$(awk '/^playable/ { print $5 }' "$work/report.txt" | median)
rss=$(awk '/^playable/ { print $(NF - 1) }' "$work/report.txt" | median)
# Other work on the machine stretches a launch: the load is part of the line.
load=$(cut -d' ' -f1 /proc/loadavg)
echo "$renderer: first frame ${first} ms after launch (fastest ${firstLeast}; ${firstCpu} ms of main-thread CPU;" \
    "peak RSS ${firstRss} MB), playable" \
    "${playable} ms after launch (peak RSS ${rss} MB); medians of ${runs} runs, load average ${load}"
