#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in build-sanitize/ and runs every test there; any report
# fails the run. CI runs it after the plain test run.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

SAN="$ROOT/build-sanitize"
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
GENERATOR=(-G Ninja)
if [ -f "$SAN/CMakeCache.txt" ]; then GENERATOR=(); fi
cmake -S "$ROOT" -B "$SAN" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$FLAGS" >/dev/null
cmake --build "$SAN" -j2

# The game binary runs under the end-to-end tests too, and inherits these.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:exitcode=86"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-suppressions.txt:print_suppressions=0"
cd "$SAN"
ctest --output-on-failure --timeout 600 -j2
