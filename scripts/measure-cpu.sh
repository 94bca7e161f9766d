#!/usr/bin/env bash
# CPU use of the windowed game, in per cent of one core, under Xvfb with no graphics card.
# Usage: scripts/measure-cpu.sh [BUILD_DIR] [SCENE] [SECONDS]; WAYFARER_RENDERER=opengl|software|auto
#   SCENE: idle (a hero on the main screen, nothing moving), exploring (automatic steps and
#          fights), unfocused (exploring behind other windows); default: all three
#   SECONDS: length of the measurement after the loading screen (default 30)
# Prints one line per scene: "<scene>: <cpu>% of a core over <s> s, <n> steps, RSS <mb> MB".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
scenes=${2:-idle exploring unfocused}
seconds=${3:-30}
game=$build/app/wayfarer
savetool=$build/tools/wayfarer-save
warmup=8  # game seconds to the end of the loading screen, and some
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A hero with a profile; `explore` gives it the skill that explores on its own.
make_hero() {
    local dir=$1 explore=$2
    "$game" --data-dir "$dir" --headless --run-for 6 --seed 1 --lang en >/dev/null
    "$savetool" decode "$dir/PlayerSave.json" >"$work/save.json"
    sed -i 's/"isNextStart": false/"isNextStart": true/' "$work/save.json"
    if [ "$explore" = 1 ]; then
        sed -i '/"Skill_2_Base": {/,/}/ s/"level": 0/"level": 1/' "$work/save.json"
    fi
    "$savetool" encode "$work/save.json" "$dir/PlayerSave.json" >/dev/null
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

measure() {
    local scene=$1 dir=$work/$1 script=$work/$1.script
    mkdir -p "$dir"
    case $scene in
        idle) make_hero "$dir" 0; : >"$script" ;;
        exploring) make_hero "$dir" 1; : >"$script" ;;
        unfocused) make_hero "$dir" 1; echo "at 6 focus lost" >"$script" ;;
        *) echo "unknown scene $scene" >&2; return 2 ;;
    esac
    local steps0
    steps0=$("$savetool" decode "$dir/PlayerSave.json" | awk -F'[:,]' '/"MonstersKilled"/ { print $2 + 0 }')
    xvfb-run -a -s "-screen 0 1080x1920x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        sh -c '"$1" --data-dir "$2" --script "$3" --renderer "$5" & echo $! >"$4"; wait' sh \
        "$game" "$dir" "$script" "$work/pid" "${WAYFARER_RENDERER:-auto}" >"$work/$scene.log" 2>&1 &
    local runner=$! pid=""
    for _ in $(seq 100); do
        [ -s "$work/pid" ] && pid=$(cat "$work/pid") && [ -e "/proc/$pid/stat" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || { echo "$scene: the game did not start" >&2; cat "$work/$scene.log" >&2; return 1; }
    sleep "$warmup"
    local hz a b rss
    hz=$(getconf CLK_TCK)
    a=$(ticks "$pid")
    sleep "$seconds"
    b=$(ticks "$pid")
    rss=$(awk '/VmHWM/ { print int($2 / 1024) }' "/proc/$pid/status")
    kill -TERM "$pid"
    wait "$runner" || true
    rm -f "$work/pid"
    local kills
    kills=$("$savetool" decode "$dir/PlayerSave.json" | awk -F'[:,]' '/"MonstersKilled"/ { print $2 + 0 }')
    awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$seconds" -v scene="$scene" -v k=$((kills - steps0)) -v rss="$rss" \
        'BEGIN { printf "%s: %.1f%% of a core over %d s, %d kills, peak RSS %d MB\n", scene, 100 * (b - a) / hz / s, s, k, rss }'
}

for scene in $scenes; do measure "$scene"; done
