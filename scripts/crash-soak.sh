#!/usr/bin/env bash
# Crash soak: kills the game, then the backend service, with SIGKILL at random moments, N times each
# (default 10), and checks after every kill that nothing saved or acknowledged was lost.
#
# Usage: scripts/crash-soak.sh [N] [game|service|both]
#   BUILD=DIR      the build to run (default build/)
#   SOAK_SEED=S    repeats the same kill moments
#
# The game plays headless from one save across all its runs: a script taps Explore, moves the wall
# clock an hour every second of game time and pauses for no time, which stamps the save's quit time
# with that hour, and writes a scene dump named after the second. After a kill the save must load
# (wayfarer-save show), nothing may be kept aside as unreadable, the experience must not go back,
# and the stamp in the save must be at most one autosave interval (5 s) plus one second of stamps
# behind the last second the run reached. The game runs at a thousandth of its speed per frame
# (--time-scale 0.001), about real time, so the writer thread is as far behind as in play.
#
# The service serves players who write data and add to a statistic in a loop, through the HTTP API
# only; every answered write is logged by the player. After each kill the service starts again on
# the same database and must answer its health check, and every answered write must read back:
# each data key at least at the last value answered, the statistic at least the number of answered
# additions and at most the number sent.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD:-$root/build}" && pwd)
kills=${1:-10}
part=${2:-both}
RANDOM=${SOAK_SEED:-$$}
work=$(mktemp -d "${TMPDIR:-/tmp}/wayfarer-soak.XXXXXX")
server_pid=""
players=()
cleanup() {
    for p in "${players[@]}"; do kill "$p" 2>/dev/null || true; done
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "crash-soak: FAILED: $*" >&2
    exit 1
}

# A random pause of FROM to TO seconds (tenths).
pause_between() {
    local tenths=$(($1 * 10 + RANDOM % (($2 - $1) * 10 + 1)))
    sleep "$((tenths / 10)).$((tenths % 10))"
}

# ---- the game ---------------------------------------------------------------------------------
readonly kScale=0.0002            # game time per frame relative to a 60 Hz frame: the script lasts longer than the latest kill
readonly kAutosave=5              # SaveLoadData::kAutosaveSeconds
readonly kFirstStamp=6            # the loading sequence is over at 5 s
readonly kLastStamp=120           # a run longer than any kill moment
explore=MainCanvas/Screen/WorldCanvas/ExploreCanvas/ExploreScreen/ExploreButton

game_script() {  # game_script DUMPS
    local t
    for ((t = kFirstStamp; t <= kLastStamp; ++t)); do
        printf 'at %d clock +3600\nat %d pause on\nat %d pause off\nat %d dump %s/%d\n' "$t" "$t" "$t" "$t" "$1" "$t"
        printf 'at %d.5 click %s\n' "$t" "$explore"
    done
}


soak_game() {
    local game=$build/app/wayfarer tool=$build/tools/wayfarer-save
    [ -x "$game" ] && [ -x "$tool" ] || fail "build the game first ($game, $tool)"
    local data=$work/game dumps=$work/dumps
    mkdir -p "$data"
    game_script "$dumps" >"$work/soak.script"
    local saved=0 exp_before=0 quit_before="" worst=0
    local run_for=$(((kLastStamp + 10) * 5000))
    for ((k = 1; k <= kills; ++k)); do
        rm -rf "$dumps"
        mkdir -p "$dumps"
        local launched
        launched=$(date +%s)
        # Frame by frame: passing quiet frames over would end the run before its kill.
        "$game" --headless --frame-by-frame --offline --seed "$k" --lang en --data-dir "$data" --time-scale "$kScale" \
            --run-for "$run_for" --script "$work/soak.script" >"$work/game.out" 2>&1 &
        local pid=$!
        pause_between 0 12
        kill -9 "$pid" 2>/dev/null || fail "run $k ended before its kill: $(cat "$work/game.out")"
        wait "$pid" 2>/dev/null || true

        ls "$data" | grep -q '\.unreadable-' && fail "run $k: a save was kept aside as unreadable"
        local reached
        reached=$(ls "$dumps" | sort -n | tail -1)
        if [ ! -e "$data/PlayerSave.json" ]; then
            [ "$saved" -eq 0 ] || fail "run $k: the save is gone"
            # Nothing saved yet: at most the first autosave interval after loading has passed.
            [ -z "$reached" ] || [ "$reached" -le $((kFirstStamp + kAutosave)) ] ||
                fail "run $k reached second $reached and left no save"
            continue
        fi
        saved=1
        "$tool" show "$data/PlayerSave.json" >"$work/show.json" 2>"$work/show.err" ||
            fail "run $k: the save does not load: $(cat "$work/show.err")"
        local exp quit stamp
        exp=$(jq -r .PlayerCurrentExp "$work/show.json")
        quit=$(jq -r .SessionQuitTime "$work/show.json")
        [ "$exp" -ge "$exp_before" ] || fail "run $k: experience went back from $exp_before to $exp"
        if [ "$quit" = "$quit_before" ]; then
            stamp=$((kFirstStamp - 1))  # this run saved nothing: it keeps the state it loaded
        else
            stamp=$((kFirstStamp - 1 + ($(date -d "$quit" +%s) - launched + 1800) / 3600))
        fi
        echo "crash-soak: game run $k: reached second ${reached:-none}, its save is of second $stamp"
        if [ -n "$reached" ]; then
            local lost=$((reached - stamp))
            [ "$lost" -le $((kAutosave + 1)) ] ||
                fail "run $k reached second $reached but its save is of second $stamp"
            [ "$lost" -gt "$worst" ] && worst=$lost
        fi
        exp_before=$exp
        quit_before=$quit
    done
    echo "crash-soak: game: $kills kills survived; the save loaded every time; at most $worst s of progress lost (bound $((kAutosave + 1)) s); experience $exp_before"
}

# ---- the service --------------------------------------------------------------------------------
readonly kPlayers=8
readonly kSlots=8

start_server() {
    rm -f "$work/port"
    "$build/server/wayfarer-server" --listen 127.0.0.1:0 --port-file "$work/port" \
        --db "sqlite:$work/service.db" --config "$work/service.json" --log-level warn 2>>"$work/server.log" &
    server_pid=$!
    for ((i = 0; i < 200; ++i)); do
        if [ -s "$work/port" ]; then
            local port
            port=$(cat "$work/port")
            echo "http://127.0.0.1:$port" >"$work/address.tmp"
            mv "$work/address.tmp" "$work/address"
            curl -sf "http://127.0.0.1:$port/v1/health" | grep -q '"ok"' && return 0
        fi
        sleep 0.05
    done
    fail "the service did not start again: $(tail -5 "$work/server.log")"
}

# post PATH BODY [TICKET]: the answer's body, or nothing and status 1 when it was not answered with 200.
post() {
    local auth=()
    [ -n "${3:-}" ] && auth=(-H "Authorization: Bearer $3")
    curl -sf --max-time 5 -X POST -H 'Content-Type: application/json' "${auth[@]}" \
        --data "$2" "$(cat "$work/address")$1"
}

# A player in a loop: writes its slots and adds 1 to "Best Players"; logs what was answered.
player() {
    local n=$1 log=$work/acks.$1 ticket="" i=0 answer
    : >"$log"
    : >"$work/sent.$n"
    while [ ! -e "$work/stop" ]; do
        if [ -z "$ticket" ]; then
            answer=$(post /v1/login/device "{\"DeviceId\": \"soak-player-$n\", \"CreateAccount\": true}") ||
                { sleep 0.05; continue; }
            ticket=$(jq -r .SessionTicket <<<"$answer")
            jq -r .PlayerId <<<"$answer" >"$work/id.$n"
        fi
        i=$((i + 1))
        if post /v1/player/data/update "{\"Data\": {\"slot$((i % kSlots))\": \"$i\"}, \"Permission\": \"public\"}" \
            "$ticket" >/dev/null; then
            echo "d $((i % kSlots)) $i" >>"$log"
        fi
        echo "s" >>"$work/sent.$n"
        if post /v1/statistics/update '{"Statistics": [{"StatisticName": "Best Players", "Value": 1}]}' \
            "$ticket" >/dev/null; then
            echo "s" >>"$log"
        fi
    done
}

# Every write answered before the kill reads back.
check_acks() {  # check_acks KILL
    local board
    board=$(post /v1/leaderboard/get '{"StatisticName": "Best Players", "MaxResultsCount": 100}' \
        "$(cat "$work/checker")") || fail "kill $1: the leaderboard does not answer"
    for ((n = 1; n <= kPlayers; ++n)); do
        [ -s "$work/id.$n" ] || continue
        local id acked sent value
        id=$(cat "$work/id.$n")
        acked=$(grep -c '^s' "$work/acks.$n.at-kill" || true)
        sent=$(wc -l <"$work/sent.$n")
        value=$(jq -r --arg id "$id" '[.Leaderboard[] | select(.PlayerId == $id) | .StatValue] | .[0] // 0' <<<"$board")
        [ "$value" -ge "$acked" ] || fail "kill $1: player $n has $value of $acked answered additions"
        [ "$value" -le "$sent" ] || fail "kill $1: player $n has $value additions of $sent sent"
        local data
        data=$(post /v1/player/data/get "{\"PlayerId\": \"$id\"}" "$(cat "$work/checker")") ||
            fail "kill $1: player $n's data does not answer"
        for ((s = 0; s < kSlots; ++s)); do
            local last stored
            last=$(awk -v s="$s" '$1 == "d" && $2 == s { v = $3 } END { print v + 0 }' "$work/acks.$n.at-kill")
            [ "$last" -gt 0 ] || continue
            stored=$(jq -r --arg k "slot$s" '.Data[$k].Value // "0"' <<<"$data")
            [ "$stored" -ge "$last" ] ||
                fail "kill $1: player $n's slot$s holds ${stored:-nothing}, answered $last"
        done
    done
}

soak_service() {
    [ -x "$build/server/wayfarer-server" ] || fail "build the service first ($build/server/wayfarer-server)"
    command -v curl >/dev/null && command -v jq >/dev/null || fail "curl and jq are needed (scripts/install-packages.sh)"
    cat >"$work/service.json" <<'EOF'
{"rate_limits": {"per_address": {"per_second": 0}, "per_session": {"per_second": 0}}}
EOF
    start_server
    post /v1/login/device '{"DeviceId": "soak-checker", "CreateAccount": true}' | jq -r .SessionTicket >"$work/checker"
    for ((n = 1; n <= kPlayers; ++n)); do
        player "$n" &
        players+=($!)
    done
    local answered=0
    for ((k = 1; k <= kills; ++k)); do
        pause_between 1 4
        kill -9 "$server_pid"
        wait "$server_pid" 2>/dev/null || true
        # Nothing can be answered now: what the players logged is everything the service answered.
        sleep 0.5
        for ((n = 1; n <= kPlayers; ++n)); do cp "$work/acks.$n" "$work/acks.$n.at-kill"; done
        start_server
        check_acks "$k"
    done
    touch "$work/stop"
    for p in "${players[@]}"; do wait "$p" 2>/dev/null || true; done
    players=()
    answered=$(cat "$work"/acks.[0-9] | wc -l)
    echo "crash-soak: service: $kills kills survived; every one of $answered answered writes read back"
}

case "$part" in
    game) soak_game ;;
    service) soak_service ;;
    both) soak_game && soak_service ;;
    *) fail "the part is game, service or both, not $part" ;;
esac
