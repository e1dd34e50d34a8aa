#!/usr/bin/env bash
# Set up, build and start the game. Extra arguments go to the game (e.g. --headless --frames 60).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target nmt-game
exec build/nmt-game "$@"
