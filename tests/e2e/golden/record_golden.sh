#!/usr/bin/env bash
# Plays a short real game under Xvfb with xdotool and records it, the way a
# player's run is recorded: real time, the real loop, X11 input. The result,
# golden.demo, is kept in the tests (see tests/e2e/golden_replay_test.cpp).
# Needs Xvfb and xdotool. Usage: record_golden.sh <build folder> <out.demo>
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
OUT="$(realpath -m "$2")"
DISPLAY_NUMBER=${DISPLAY_NUMBER:-:93}

Xvfb "$DISPLAY_NUMBER" -screen 0 1024x768x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
export DISPLAY="$DISPLAY_NUMBER"
sleep 1

cd "$BUILD/game"
SDL_AUDIODRIVER=dummy ./nightshaft --record "$OUT" &
GAME=$!
for _ in $(seq 50); do
  W=$(xdotool search --name "Night Shaft" 2>/dev/null | head -1 || true)
  [ -n "$W" ] && break
  sleep 0.1
done
xdotool windowfocus "$W" || true
sleep 0.5

# Keys are held as long as a player's finger holds them: the game polls
# Enter and the digits, and a tap shorter than a tick may pass unseen.
press() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; }

# Past the intro, the hardest difficulty, then walk about and fight.
press Return; sleep 0.7
press 4; sleep 0.5
xdotool mousemove --window "$W" 650 280; sleep 0.2
${GOLDEN_MOVES:-true}

# Wait for the game over (or give up after a while), look, and leave.
sleep "${GOLDEN_WAIT:-1}"
xdotool key Escape
wait $GAME
echo "recorded $(stat -c %s "$OUT") bytes to $OUT"
