#!/usr/bin/env bash
# Plays a short real game under Xvfb with xdotool and records it, the way a
# player's run is recorded: real time, the real loop, X11 input. The result,
# golden.demo, is kept in the tests with the picture of its game-over screen
# (see tests/e2e/golden_replay_test.cpp, which takes the numbers printed at
# the end). Needs Xvfb and xdotool.
#   record_golden.sh <build folder> tests/e2e/golden/golden.demo
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
OUT="$(realpath -m "$2")"
DISPLAY_NUMBER=${DISPLAY_NUMBER:-:93}

# The player's own files start empty, whatever this machine keeps: the game
# is the same game wherever it is recorded.
PROFILE="$(mktemp -d)"
export XDG_DATA_HOME="$PROFILE/data" XDG_CONFIG_HOME="$PROFILE/config"

Xvfb "$DISPLAY_NUMBER" -screen 0 1024x768x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true; rm -rf "$PROFILE"' EXIT
export DISPLAY="$DISPLAY_NUMBER"
sleep 1

cd "$BUILD/game"
SDL_AUDIODRIVER=dummy ./nightshaft --record "$OUT" &
GAME=$!
# A loaded machine may take seconds to open the window; without it (or
# without the focus) every key would go nowhere and the game stay at its intro.
W=""
for _ in $(seq 300); do
  W=$(xdotool search --name "Night Shaft" 2>/dev/null | head -1 || true)
  [ -n "$W" ] && break
  sleep 0.1
done
[ -n "$W" ] || { echo "the game's window never opened" >&2; exit 1; }
xdotool windowfocus --sync "$W"
sleep 0.5

# Keys are held as long as a player's finger holds them: the game polls
# Enter and the digits, and a tap shorter than a tick may pass unseen.
press() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; }

# Past the intro, the hardest difficulty, then walk about and fight.
press Return; sleep 0.7
press 4; sleep 0.5
xdotool mousemove --window "$W" 650 280; sleep 0.2
# Into the hall where the zombies come from, a few shots, a reload, a jump,
# then stand among them until they have eaten him.
xdotool mousemove --window "$W" 700 300
xdotool keydown d; sleep 5; xdotool keyup d
for _ in 1 2 3 4 5 6 7 8; do xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep 0.2; done
press r 0.15; sleep 1
press w 0.1

# The game over comes within seconds at this difficulty; look at it, leave.
sleep "${GOLDEN_WAIT:-10}"
xdotool key Escape
wait $GAME
echo "recorded $(stat -c %s "$OUT") bytes to $OUT"

# Its replay gives the numbers the test checks, and the game-over picture.
kill $XVFB 2>/dev/null || true
SCRATCH=$(mktemp -d)
echo "100000000 quit" > "$SCRATCH/script.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KESTA_SCRIPT="$SCRATCH/script.txt" NIGHTSHAFT_HASH_LOG="$SCRATCH/hash.txt" \
  ./nightshaft --play "$OUT"
TICKS=$(wc -l < "$SCRATCH/hash.txt")
SHOT_MS=$(( TICKS * 10 - 800 ))
printf '%s screenshot %s\n100000000 quit\n' "$SHOT_MS" "${OUT%.demo}_game_over.png" > "$SCRATCH/script.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KESTA_SCRIPT="$SCRATCH/script.txt" ./nightshaft --play "$OUT"
echo "GoldenTicks = $TICKS"
echo "GoldenFinalHash = $(tail -1 "$SCRATCH/hash.txt")"
echo "GameOverShownMs = $SHOT_MS"
echo "reference picture: ${OUT%.demo}_game_over.png"
echo "the build's screenshots replay this game: set their moments anew in packaging/CMakeLists.txt (GAME_SCREENSHOTS)"
rm -rf "$SCRATCH"
