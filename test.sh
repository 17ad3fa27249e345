#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cmake --build "$BUILD" -j2
cd "$BUILD"
ctest --output-on-failure --timeout 300 -j2
