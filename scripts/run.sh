#!/bin/bash
# Sets up the machine, builds the program and runs it against the simulated
# game client (on the user's display, or on a virtual one when there is none).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"
ARCH="$(pick_run_arch)"
DEPS="$ROOT/build/_deps"
for a in i686 $ARCH; do
  cmake -S "$ROOT" -B "$ROOT/build/$a" -DAOBING_ARCH="$a" -DAOBING_DEPS_DIR="$DEPS" >/dev/null
  cmake --build "$ROOT/build/$a" -j2 >/dev/null
done
B="$ROOT/build/$ARCH"
wine_env_for "$ARCH" "$B"
start_display
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
ensure_prefix
start_wine
"$WINE" "$B/gamesim/300.exe" >/dev/null 2>&1 &
"$WINE" "$B/bin/aobing.exe"
