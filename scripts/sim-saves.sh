#!/usr/bin/env bash
# Makes the saves the simulator's pacing check starts from (tests/data/sim/): a careful hero at the
# moment it first explores the second land, and a hero at the moment it first explores the third
# (careful when it gets there within the hours, else the spender). Run it again after a content
# change that moves when the lands open. Usage: scripts/sim-saves.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$root/build}/tools/wayfarer-sim
out=$root/tests/data/sim
mkdir -p "$out"
"$sim" run --strategy careful --hours 24 --until-arrive Valmora --save-out "$out/valmora.save"
if ! "$sim" run --strategy careful --hours 48 --until-arrive Karsthal --save-out "$out/karsthal.save"; then
    "$sim" run --strategy spender --hours 48 --until-arrive Karsthal --save-out "$out/karsthal.save"
fi
echo "sim-saves: wrote $out/valmora.save and $out/karsthal.save"
