#!/usr/bin/env bash
# Runs every fuzz target in fuzz/ for the given seconds each (default 60):
#   scripts/fuzz.sh [seconds per target] [target ...]
# Builds build-fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer when needed. Each target works on a copy of its
# seed corpus (fuzz/corpus/<target>/) in a scratch folder, so the repository's
# corpus is never flooded. Any crash, leak, timeout or oversized allocation
# fails the run and names the input that caused it. FUZZ_JOBS=N runs N
# targets at once.
set -euo pipefail
EXTRA_PACKAGES="clang-14 libclang-rt-14-dev"
source "$(dirname "$0")/setup.sh"

SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(level_bmp level_image ini font_metrics script texture sound replay settings scores catalog)
fi
JOBS="${FUZZ_JOBS:-1}"

FUZZ="$ROOT/build-fuzz"
FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
GENERATOR=(-G Ninja)
if [ -f "$FUZZ/CMakeCache.txt" ]; then GENERATOR=(); fi
cmake -S "$ROOT" -B "$FUZZ" "${GENERATOR[@]}" -DNIGHTSHAFT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$FUZZ" -j2 --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

SCRATCH="$(mktemp -d /tmp/nightshaft-fuzz-run-XXXXXX)"
echo "Fuzzing ${TARGETS[*]} for ${SECONDS_EACH} s each in $SCRATCH"

# One target: its own corpus copy, its log, and the crashing input (if any)
# under $SCRATCH/<target>/.
run_target() {
  local t="$1" dir="$SCRATCH/$1"
  mkdir -p "$dir/corpus"
  cp "$ROOT/fuzz/corpus/$t/"* "$dir/corpus/" 2>/dev/null || true
  local before
  before=$(ls "$dir/corpus" | wc -l)
  local rc=0
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$FUZZ/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" >"$dir/log.txt" 2>&1 || rc=$?
  local runs after
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log.txt" | grep -o '[0-9]*$' || echo "?")
  after=$(ls "$dir/corpus" | wc -l)
  if [ $rc -eq 0 ]; then
    echo "$t: ok, $runs executions, corpus $before -> $after files"
  else
    echo "$t: FAILED (exit $rc) after $runs executions; log $dir/log.txt" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$dir/log.txt" | head -5 >&2 || true
    for a in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* "$dir"/slow-unit-*; do
      [ -e "$a" ] && echo "  input: $a" >&2
    done
    return 1
  fi
}

failed=0
pids=()
for t in "${TARGETS[@]}"; do
  run_target "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$JOBS" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || failed=1
done
if [ $failed -ne 0 ]; then
  echo "Fuzzing found a fault; build-fuzz/fuzz/fuzz_<target> <input> reproduces it." >&2
  exit 1
fi
rm -rf "$SCRATCH"
