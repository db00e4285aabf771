#!/bin/bash
# Sets up the machine, builds the program and runs its main job against the
# simulated game client.
#  - On a display: the simulated client and the program side by side, for a
#    person to try (close the program's window to end).
#  - Without one: a virtual display, one whole unattended cycle driven as a
#    person would, a summary of what happened when, and screenshots and the
#    client's trace in build/<arch>/artifacts.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh" run
ARCH="$(pick_run_arch)"
B="$ROOT/build/$ARCH"
[ "$ARCH" = i686 ] || echo "== this machine cannot execute 32-bit code: running the x86_64 build under 64-bit Wine"
# Only what runs here: the program (which carries the skin engine), the
# simulated client and, without a display, the driver of the demonstration.
# The tests and benchmarks are scripts/test.sh's.
TARGETS="aobing jedata gamesim"
if [ -z "${DISPLAY:-}" ] || [ "${AOBING_HEADLESS:-}" = 1 ]; then TARGETS="$TARGETS playthrough_demo"; fi
echo "== building $ARCH: $TARGETS"
wine_env_for "$ARCH" "$B"
start_display
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
mkdir -p "$B/artifacts"
# A new Wine prefix takes a while to make and needs nothing of the build:
# it is made while the build runs.
ensure_prefix >"$B/artifacts/run-prefix.log" 2>&1 &
PREFIX_JOB=$!
cmake -S "$ROOT" -B "$B" -DAOBING_ARCH="$ARCH" -DAOBING_DEPS_DIR="$ROOT/build/_deps" >/dev/null
if ! cmake --build "$B" --target $TARGETS -j2 >"$B/artifacts/run-build.log" 2>&1; then
  tail -n 40 "$B/artifacts/run-build.log"
  echo "== the build failed: $B/artifacts/run-build.log" >&2
  exit 1
fi
wait "$PREFIX_JOB" || true
cat "$B/artifacts/run-prefix.log"
start_wine
if [ "${AOBING_HEADLESS:-}" = 1 ]; then
  echo "== no display: one unattended cycle on a virtual display (about a minute and a half)"
  status=0
  "$WINE_RUN" "$B/bin/tools/playthrough_demo.exe" || status=$?
  for f in "$B"/artifacts/demo-*.bmp; do
    [ -e "$f" ] && python3 "$ROOT/scripts/bmp2png.py" "$f" "${f%.bmp}.png" && rm -f "$f"
  done
  echo "== screenshots: $(ls "$B"/artifacts/demo-*.png 2>/dev/null | tr '\n' ' ')"
  echo "== client trace: $B/artifacts/demo-trace.txt"
  exit $status
fi
echo "== the simulated client and aobing.exe, side by side"
RUN_DIR="$B/run"
mkdir -p "$RUN_DIR"
cp "$B/bin/aobing.exe" "$RUN_DIR/"
"$WINE_RUN" "$B/gamesim/300.exe" --trace="Z:$B/artifacts/run-trace.txt" >/dev/null 2>&1 &
SIM=$!
(cd "$RUN_DIR" && "$WINE_RUN" "$RUN_DIR/aobing.exe")
kill "$SIM" 2>/dev/null || true
