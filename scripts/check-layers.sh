#!/usr/bin/env bash
# Checks the layering of src/: every #include "folder/..." must name a folder that the including
# folder may use. The compiler already refuses an include that runs back up from one layer library to
# a higher one; this check also covers the game folders, which share one library, and names the
# offending line. Usage: scripts/check-layers.sh [SOURCE_DIR]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root/src"

# Each unit and the units it may use besides itself, from the ground up. A unit may use only units
# listed above it, so the table has no cycle and neither can the code that passes the check.
# "online_client" is src/online/backend_*: the backend client, which the server's tests link too.
table='
engine:
kit:            engine
state:          engine kit
online_client:
ui:             engine kit state
online:         engine kit state online_client ui
monetisation:   engine kit state ui
missions:       engine kit state ui monetisation
progression:    engine kit state ui monetisation missions
items:          engine kit state ui monetisation missions progression
exploration:    engine kit state ui online_client online monetisation missions progression items
diagnostics:    engine kit state ui online_client online monetisation missions progression items exploration
platform:       engine kit state ui online_client online monetisation missions progression items exploration diagnostics
session:        engine kit state ui online_client online monetisation missions progression items exploration diagnostics platform
scene:          engine kit state ui online_client online monetisation missions progression items exploration diagnostics platform session
'

faults=0
declare -A allowed=()
seen=" "
while read -r unit uses; do
    [ -z "$unit" ] && continue
    unit=${unit%:}
    for u in $uses; do
        case "$seen" in
            *" $u "*) ;;
            *) echo "check-layers: the table lets $unit use $u, which is not below it"; faults=1 ;;
        esac
    done
    allowed[$unit]=" $uses "
    seen="$seen$unit "
done <<<"$table"

for dir in */; do
    dir=${dir%/}
    if [ -z "${allowed[$dir]+set}" ]; then
        echo "check-layers: src/$dir is in no layer: add it to the table in scripts/check-layers.sh and to CMakeLists.txt"
        faults=1
    fi
done

unit_of() {  # path below src/ -> unit
    case "$1" in
        online/backend_*) echo online_client ;;
        *) echo "${1%%/*}" ;;
    esac
}

while IFS= read -r -d '' file; do
    from=$(unit_of "$file")
    [ -z "${allowed[$from]+set}" ] && continue
    while IFS=: read -r line target; do
        [ -d "${target%%/*}" ] || continue  # not a folder of src/ (a library header)
        to=$(unit_of "$target")
        [ "$to" = "$from" ] && continue
        case "${allowed[$from]}" in
            *" $to "*) ;;
            *)
                echo "src/$file:$line includes \"$target\": $from may not use $to"
                faults=1
                ;;
        esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/[^"]+"' "$file" |
        sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/' || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0' | sort -z)

if [ "$faults" -ne 0 ]; then
    echo "check-layers: FAILED (the layers are described in ARCHITECTURE.md)"
    exit 1
fi
echo "check-layers: every include of src/ stays within its layer or below"
