#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cmake --build "$BUILD" -j2
cd "$BUILD"
# The tests that need a real window (both drawing paths in one) get one from
# Xvfb where there is no display; everything else runs under SDL's dummy
# drivers either way.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1920x1080x24' ctest --output-on-failure --timeout 300 -j2
fi
ctest --output-on-failure --timeout 300 -j2
