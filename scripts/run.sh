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
bash "$ROOT/scripts/setup.sh"
ARCH="$(pick_run_arch)"
DEPS="$ROOT/build/_deps"
for a in $(echo i686 "$ARCH" | tr ' ' '\n' | sort -u); do
  echo "== building $a"
  cmake -S "$ROOT" -B "$ROOT/build/$a" -DAOBING_ARCH="$a" -DAOBING_DEPS_DIR="$DEPS" >/dev/null
  cmake --build "$ROOT/build/$a" -j2 >/dev/null
done
[ "$ARCH" = i686 ] || echo "== this machine cannot execute 32-bit code: running the x86_64 build under 64-bit Wine"
B="$ROOT/build/$ARCH"
wine_env_for "$ARCH" "$B"
start_display
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
ensure_prefix
start_wine
mkdir -p "$B/artifacts"
if [ "${AOBING_HEADLESS:-}" = 1 ]; then
  echo "== no display: one unattended cycle on a virtual display (about two minutes)"
  status=0
  "$WINE" "$B/bin/tools/playthrough_demo.exe" || status=$?
  for f in "$B"/artifacts/demo-*.bmp; do
    [ -e "$f" ] && convert "$f" "${f%.bmp}.png" && rm -f "$f"
  done
  echo "== screenshots: $(ls "$B"/artifacts/demo-*.png 2>/dev/null | tr '\n' ' ')"
  echo "== client trace: $B/artifacts/demo-trace.txt"
  exit $status
fi
echo "== the simulated client and aobing.exe, side by side"
RUN_DIR="$B/run"
mkdir -p "$RUN_DIR"
cp "$B/bin/aobing.exe" "$RUN_DIR/"
"$WINE" "$B/gamesim/300.exe" --trace="Z:$B/artifacts/run-trace.txt" >/dev/null 2>&1 &
SIM=$!
(cd "$RUN_DIR" && "$WINE" "$RUN_DIR/aobing.exe")
kill "$SIM" 2>/dev/null || true
