#!/usr/bin/env bash
# Configures and builds into a folder (default: build). WAYFARER_SANITIZE=1 adds ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
san=OFF
[ "${WAYFARER_SANITIZE:-0}" = "1" ] && san=ON
jobs=$(nproc)
# Line tables only (-g1): stack traces and sanitizer reports keep file and line, and a build takes
# about 0.5 GB instead of 2.5 GB (CI machines can have little disk).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DWAYFARER_SANITIZE=$san >/dev/null
cmake --build "$build" -j "$jobs"
