#!/usr/bin/env bash
# Builds and runs every test (unit, scene, save tool, front end under Xvfb, backend service).
# Usage: scripts/test.sh [BUILD_DIR]; WAYFARER_SANITIZE=1 for the sanitizer build, WAYFARER_WERROR=1
# to fail on any compiler warning (CI).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/build.sh" "$build"
"$build/app/wayfarer" --validate-content
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 600
