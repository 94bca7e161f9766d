#!/usr/bin/env bash
# Configures and builds into a folder (default: build). WAYFARER_SANITIZE=1 adds ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
san=OFF
[ "${WAYFARER_SANITIZE:-0}" = "1" ] && san=ON
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWAYFARER_SANITIZE=$san >/dev/null
cmake --build "$build" -j "$jobs"
