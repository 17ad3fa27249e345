#!/usr/bin/env bash
# Builds the plain C++ that processors other than x86 take (no x87 store, no
# SSE2: NIGHTSHAFT_PORTABLE) in build-portable/, and runs the tests that hold
# the quick paths to the straightforward ones there: the unit and engine
# tests (the rounding rule, the engine's own drawing against SDL's, the quick
# bullet flight against the reference one) and the long quick-against-
# reference tick on the shipped level. CI runs it after the plain test run.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

PORTABLE="$ROOT/build-portable"
GENERATOR=(-G Ninja)
if [ -f "$PORTABLE/CMakeCache.txt" ]; then GENERATOR=(); fi
cmake -S "$ROOT" -B "$PORTABLE" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIGHTSHAFT_PORTABLE=ON >/dev/null
cmake --build "$PORTABLE" -j2 --target game_tests editor_tests kesta_tests frame_tests data_tests
cd "$PORTABLE"
ctest --output-on-failure --timeout 300 -j2 -L 'unit|engine'
ctest --output-on-failure --timeout 300 -R 'ReferenceTick'
