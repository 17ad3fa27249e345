#!/usr/bin/env bash
# The monkey soak for longer than CI's five virtual minutes:
#   scripts/soak.sh <virtual minutes> [seed]
# Runs the real game under a random script of that length in build/ (or in
# the folder SOAK_BUILD names, e.g. SOAK_BUILD=build-sanitize after
# scripts/sanitize.sh), and fails on a bad exit, a sanitizer report, or a
# peak memory more than 8 MB above the peak after the first minute.
# Screenshots: <build>/tests/e2e-screens/soak-<minute>.png.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 <virtual minutes> [seed]" >&2
  exit 2
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/${SOAK_BUILD:-build}"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  source "$ROOT/scripts/setup.sh"
fi
cmake --build "$BUILD" -j2 --target soak_tests nightshaft KESTA game_data

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export NIGHTSHAFT_SOAK_MINUTES="$1"
export NIGHTSHAFT_SOAK_SEED="${2:-1}"
exec "$BUILD/tests/soak_tests"
