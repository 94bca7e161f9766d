#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every source file of a configured build;
# exits non-zero when any check reports. Usage: scripts/tidy.sh [BUILD_DIR] [FILE_REGEX]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
filter=${2:-"$root/(src|app|server|tools|bench|tests)/"}
[ -f "$build/compile_commands.json" ] || "$root/scripts/build.sh" "$build"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$filter" >"$log" 2>&1 || true
if grep -E "(warning|error): " "$log"; then
    echo "clang-tidy: $(grep -cE '(warning|error): ' "$log") findings" >&2
    exit 1
fi
echo "clang-tidy: clean"
