#!/usr/bin/env bash
# Configures and builds into a folder (default: build). WAYFARER_SANITIZE=1 makes it the clang build
# with ASan and UBSan that also builds the libFuzzer targets (scripts/fuzz.sh runs them);
# WAYFARER_WERROR=1 makes every compiler warning an error (CI).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
flags=(-DWAYFARER_SANITIZE=OFF)
if [ "${WAYFARER_SANITIZE:-0}" = "1" ]; then
    export CC=clang CXX=clang++
    flags=(-DWAYFARER_SANITIZE=ON -DWAYFARER_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++)
fi
werror=OFF
[ "${WAYFARER_WERROR:-0}" = "1" ] && werror=ON
jobs=$(nproc)
# Line tables only (-g1): stack traces and sanitizer reports keep file and line, and a build takes
# about 0.5 GB instead of 2.5 GB (CI machines can have little disk).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "${flags[@]}" -DWAYFARER_WERROR=$werror >/dev/null
cmake --build "$build" -j "$jobs"
