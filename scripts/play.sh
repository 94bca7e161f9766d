#!/usr/bin/env bash
# Installs the packages, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/app/wayfarer" "$@"
