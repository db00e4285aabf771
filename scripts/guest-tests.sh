#!/bin/bash
# Inside the emulated machine (scripts/guest.sh): the shipped i686 build's
# Wine test programs under 32-bit Wine, side by side in lanes as on the
# host (AOBING_GUEST_LANES, 2 by default as in scripts/test.sh, which
# passes it: the guest's two emulated processors. 3 took the tests from 23
# to 17 minutes on a quiet machine; beside a busy core a program then took
# longer to start than the tests' minute for a window, before those bounds
# were scaled for the guest with the time-outs by scripts/test.sh.)
# The build tree is the host's, shared in at the same path; the Wine prefix
# and the lanes are the guest's own, on its own disk, made here.
# Usage: scripts/guest.sh -- bash scripts/guest-tests.sh [ctest arguments...]
# Leaves build/logs/guest-tests.xml, guest-lanes.log and guest-phases.txt.
set -euo pipefail
source "$(dirname "$0")/common.sh"
B="$ROOT/build/i686"
LOGS="$ROOT/build/logs"
LANES="${AOBING_GUEST_LANES:-2}"
PHASES="$LOGS/guest-phases.txt"
mkdir -p "$LOGS"
: >"$PHASES"
[ -f "$B/CTestTestfile.cmake" ] || { echo "!! no i686 build with its tests in $B" >&2; exit 1; }
phase_start() { PHASE_AT=$(date +%s); }
phase_end() { echo "$1|$(( $(date +%s) - PHASE_AT ))" >>"$PHASES"; }

# The guest's uptime is its boot, up to this script.
echo "guest: boot|$(cut -d. -f1 /proc/uptime)" >>"$PHASES"
# Off the 9p share: a prefix is thousands of small files, and the guest's
# own disk is faster for them and is thrown away after the run.
wine_env_for i686 /var/lib/aobing
mkdir -p /var/lib/aobing
export AOBING_HEADLESS=1
trap stop_lanes EXIT
phase_start
ensure_prefix
start_lanes "$LANES"
phase_end "guest: 32-bit Wine prefix and $LANES lanes"
# Ready before the host's own tests end (scripts/test.sh), and started
# only then: the two machines share the processors.
if [ -n "${GUEST_GATE:-}" ]; then
  phase_start
  echo "== the guest is ready: waiting for the tests on the host to end"
  while [ ! -e "$GUEST_GATE" ]; do sleep 1; done
  phase_end "guest: waiting for the tests on the host"
fi

echo "== running the shipped build's Wine tests in the guest (i686, 32-bit Wine, $LANES lanes)"
cd "$B"
status=0
phase_start
ctest -j"$LANES" -L wine --resource-spec-file "$LANES_DIR/lanes.json" \
  --output-junit "$LOGS/guest-tests.xml" --output-on-failure "$@" || status=$?
phase_end "guest: tests ($LANES lanes side by side)"
cp "$LANES_DIR/log" "$LOGS/guest-lanes.log"
# The guest's disk goes with it: what the failed tests left in their
# scratch folders (the program copies' logs, settings and traces, without
# the programs) is kept in the build tree.
if [ "$status" != 0 ]; then
  rm -rf "$LOGS/guest-scratch"
  for i in $(seq "$LANES"); do
    find "$LANES_DIR/$i/prefix/drive_c" -maxdepth 6 -type d -name aobing-tests 2>/dev/null |
      while read -r dir; do
        mkdir -p "$LOGS/guest-scratch/lane-$i"
        tar -C "$dir" --exclude='*.exe' --exclude='*.dll' -cf - . | tar -C "$LOGS/guest-scratch/lane-$i" -xf -
      done
  done
  echo "== the guest's scratch folders: $LOGS/guest-scratch"
fi
exit $status
