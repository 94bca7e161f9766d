#!/usr/bin/env bash
# Makes the save seeds of corpus/save_fuzz and corpus/save_play_fuzz from real headless runs:
# a new game, a minute of tapping, and half an hour of exploring on its own with a mission and
# the daily reward; each as the stored file and as its JSON text, plus variants in the shapes of
# the hostile saves of the tests (hostile_saves.py). Usage: make_save_seeds.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: make_save_seeds.sh BUILD_DIR}" && pwd)
game=$build/app/wayfarer
tool=$build/tools/wayfarer-save
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

buy=MainCanvas/Screen/WorldCanvas/SkillDrawer/Pages/MainSkills/List/Skill_2_Base/Content/Row/LevelUpButton
explore=MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton

taps() {  # taps FROM TO: three taps a second
    for ((t = $1 * 3; t < $2 * 3; ++t)); do
        printf 'at %d.%d click %s\n' $((t / 3)) $((t % 3 * 3)) "$explore"
    done
}

run() {  # run NAME SECONDS SCRIPT: plays into a fresh data folder, keeps the save
    mkdir -p "$work/$1"
    printf '%s\n' "$3" >"$work/$1.script"
    "$game" --headless --offline --seed 5 --lang en --data-dir "$work/$1" --run-for "$2" \
        --script "$work/$1.script" 2>/dev/null >/dev/null
    cp "$work/$1/PlayerSave.json" "$here/corpus/save_fuzz/$1.save"
    "$tool" decode "$work/$1/PlayerSave.json" >"$work/$1.json"
}

run new-game 8 "at 7 focus lost"
run tapped 70 "$(taps 6 66)"
run explored 1800 "$(taps 6 60)
at 61 click $buy
at 62 click MainCanvas/NavBar/Missions
at 63 click MainCanvas/Screen/MissionsCanvas/List/Available/Mission_1/Body/Buttons/Start
at 64 click MainCanvas/NavBar/Explore
at 65 click MainCanvas/TopBar/Row/DailyReward
at 600 clock +3600
at 1200 clock +86400"

for name in new-game tapped explored; do
    cp "$work/$name.json" "$here/corpus/save_fuzz/$name.json"
    cp "$work/$name.json" "$here/corpus/save_play_fuzz/$name.json"
done
python3 "$here/hostile_saves.py" "$work/explored.json" "$here/corpus/save_fuzz" "$here/corpus/save_play_fuzz"
