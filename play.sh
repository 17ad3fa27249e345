#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cmake --build "$BUILD" --target nightshaft
cd "$BUILD/game"
exec ./nightshaft
