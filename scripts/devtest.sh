#!/bin/bash
# For developers working side by side: builds the given targets in a build
# tree of one's own, then runs ctest there with its own Wine prefix and
# virtual display. Usage: scripts/devtest.sh NAME "target ..." [ctest args]
# (NAME picks build/NAME; AOBING_ARCH defaults to the arch this machine runs).
set -euo pipefail
source "$(dirname "$0")/common.sh"
NAME="$1"; TARGETS="$2"; shift 2
ARCH="${AOBING_ARCH:-$(pick_run_arch)}"
B="$ROOT/build/$NAME"
cmake -S "$ROOT" -B "$B" -DAOBING_ARCH="$ARCH" -DAOBING_DEPS_DIR="$ROOT/build/_deps" >/dev/null
for t in $TARGETS; do cmake --build "$B" --target "$t" -j2 2>&1 | grep -E "error|warning|Error" || true; done
wine_env_for "$ARCH" "$B"
export AOBING_HEADLESS=1
start_display
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
ensure_prefix
start_wine
cd "$B"
ctest --output-on-failure "$@"
