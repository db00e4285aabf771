#!/bin/bash
# Sets up the machine, builds the program and runs every test under Wine in a
# virtual display. Usage: scripts/test.sh [ctest arguments...]
# Without arguments (as CI runs it) it also checks that the players' download
# builds reproducibly (scripts/check-release.sh, about a minute);
# AOBING_RELEASE_CHECK=1 or 0 forces that either way.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$ROOT/scripts/setup.sh"

ARCH="$(pick_run_arch)"
DEPS="$ROOT/build/_deps"
build_arch() {
  cmake -S "$ROOT" -B "$ROOT/build/$1" -DAOBING_ARCH="$1" -DAOBING_DEPS_DIR="$DEPS" >/dev/null
  cmake --build "$ROOT/build/$1" -j2
}
# The shipped program is 32-bit and must always build.
echo "== building i686"
build_arch i686 >/dev/null
# What Windows and Explorer read from the shipped program: its manifest and
# its version block, field by field.
resources_status=0
python3 "$ROOT/scripts/check-resources.py" "$ROOT/build/i686/bin/aobing.exe" || resources_status=$?
if [ "$ARCH" != i686 ]; then
  echo "== this machine cannot execute 32-bit code: tests run the x86_64 build under 64-bit Wine"
  echo "== building $ARCH"
  build_arch "$ARCH" >/dev/null
fi
release_status=0
if [ "${AOBING_RELEASE_CHECK:-$([ $# -eq 0 ] && echo 1 || echo 0)}" = 1 ]; then
  echo "== the download, built twice"
  bash "$ROOT/scripts/check-release.sh" || release_status=$?
fi
B="$ROOT/build/$ARCH"
wine_env_for "$ARCH" "$B"
export AOBING_HEADLESS=1
start_display
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
ensure_prefix
start_wine
echo "== running tests ($ARCH, display $DISPLAY)"
cd "$B"
# One at a time: the tests share one display, one cursor and one process
# list, and several look for "300.exe" by name.
test_status=0
ctest --output-on-failure "$@" || test_status=$?
if [ "$resources_status" != 0 ]; then
  echo "!! the 32-bit program's manifest or version block is wrong (see the check above)" >&2
  exit 1
fi
if [ "$release_status" != 0 ]; then
  echo "!! the download did not build reproducibly (see the check above)" >&2
  exit 1
fi
exit $test_status
