#!/bin/bash
# Sets up the machine, builds the program and runs every test under Wine,
# the Wine tests side by side in lanes (AOBING_TEST_LANES, 4 by default),
# each with its own virtual display and Wine prefix.
# Where this machine cannot execute 32-bit code, the tests run the x86_64
# build here, and then the shipped i686 build's Wine test programs under
# 32-bit Wine in an emulated machine (scripts/guest.sh, made beside the
# build the first time and cached; AOBING_GUEST=0 leaves it out).
# Usage: scripts/test.sh [ctest arguments...]
# Without arguments (as CI runs it) it also checks that the players' download
# builds reproducibly (scripts/check-release.sh); AOBING_RELEASE_CHECK=1 or 0
# forces that either way. The builds that the tests do not run (the shipped
# i686 build where tests run x86_64, the download twice) go on beside the
# tests. Each phase's time is printed at the end.
set -euo pipefail
source "$(dirname "$0")/common.sh"
LOGS="$ROOT/build/logs"
mkdir -p "$LOGS"
# This run's own markers (the i686 build there or failed, the guest's
# gate): a guest job of an earlier run that was killed outright, before
# its trap could end it, must not take this run's for its own.
MARKS="$(mktemp -d "$LOGS/run.XXXXXX")"
# Whatever the command starts beside itself ends with it, however it ends
# (an error, Ctrl-C, SIGTERM): each job runs in a process group of its
# own (set -m), ended whole here.
STEP="" BESIDE="" GUEST_RUN="" PREFIX_JOB="" FOLLOW=""
end_jobs() {
  local job
  for job in $STEP $BESIDE $GUEST_RUN $PREFIX_JOB; do
    kill -- -"$job" 2>/dev/null || true
  done
  [ -z "$FOLLOW" ] || kill "$FOLLOW" 2>/dev/null || true
  stop_lanes
  stop_display
  rm -rf "$MARKS"
}
trap end_jobs EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The long steps run as jobs too, which the script waits for: bash runs a
# trap only once its foreground command has ended, so a SIGTERM would
# otherwise wait for the whole build or test run.
run_step() {
  local status=0
  set -m
  "$@" </dev/null &
  STEP=$!
  set +m
  wait "$STEP" || status=$?
  STEP=""
  return "$status"
}
PHASES="$LOGS/phases.txt"
: >"$PHASES"
BEGIN=$(date +%s)
phase_start() { PHASE_AT=$(date +%s); }
phase_end() { echo "$1|$(( $(date +%s) - PHASE_AT ))" >>"$PHASES"; }

phase_start
bash "$ROOT/scripts/setup.sh"
phase_end setup

ARCH="$(pick_run_arch)"
LANES="${AOBING_TEST_LANES:-4}"
RELEASE_CHECK="${AOBING_RELEASE_CHECK:-$([ $# -eq 0 ] && echo 1 || echo 0)}"
DEPS="$ROOT/build/_deps"
configure_arch() {
  cmake -S "$ROOT" -B "$ROOT/build/$1" -DAOBING_ARCH="$1" -DAOBING_DEPS_DIR="$DEPS" \
    -DAOBING_TEST_TIMEOUT_SCALE="$(test_timeout_scale "$1" "$GUEST")" >/dev/null
}
build_arch() {  # arch jobs
  configure_arch "$1" && cmake --build "$ROOT/build/$1" -j"$2"
}
# Only where the tests here do not run the shipped build itself.
GUEST=0
if [ "$ARCH" != i686 ]; then
  GUEST="${AOBING_GUEST:-1}"
  echo "== this machine cannot execute 32-bit code: tests run the x86_64 build under 64-bit Wine"
  if [ "$GUEST" = 1 ]; then
    echo "   and the shipped i686 build's tests under 32-bit Wine in an emulated machine after them"
  else
    echo "   (AOBING_GUEST=0: the shipped i686 build's tests do not run)"
  fi
fi
if [ "$GUEST" = 1 ]; then
  # The emulated machine, made from Debian's packages the first time on
  # this machine (a few minutes, mostly downloading and unpacking) and
  # found in the system cache after that; beside the builds, at the lowest
  # priority, in a process group of its own. Once the i686 build is there
  # it boots and makes its Wine prefix and lanes while the tests here run,
  # and starts its own tests when these have ended (the gate): both at once
  # would starve each other's timing.
  # Its making writes the system cache through sudo, which could not ask
  # for a password from a job in the background: asked here, if at all.
  [ "$(id -u)" = 0 ] || sudo -v || true
  set -m
  ( renice -n 19 -p "$BASHPID" >/dev/null; at=$(date +%s)
    if ! bash "$ROOT/scripts/guest.sh" --make >/dev/null; then
      echo "!! the emulated machine could not be made" >&2; exit 1
    fi
    echo "guest made or found (in the background)|$(( $(date +%s) - at ))" >>"$PHASES"
    while [ ! -e "$MARKS/i686-built" ]; do
      [ ! -e "$MARKS/i686-failed" ] || { echo "!! no i686 build to test in the emulated machine" >&2; exit 1; }
      # The run that started it was killed outright: no build will come.
      kill -0 "$$" 2>/dev/null || { echo "!! the test command has ended" >&2; exit 1; }
      sleep 1
    done
    GUEST_LANES="${AOBING_GUEST_LANES:-2}"
    echo "== the shipped i686 build's tests in the emulated machine (32-bit Wine, $GUEST_LANES lanes)"
    rm -f "$LOGS/guest-tests.xml" "$LOGS/guest-lanes.log" "$LOGS/guest-phases.txt"
    # The guest's whole life, from its boot to its tests' end: beside a busy
    # core its prefix took 9 minutes and its tests more than 50, and 3600 s
    # ended it with a third of them to go. 4500 s still ends a hung guest
    # inside CI's 90 minutes.
    AOBING_GUEST_TIMEOUT="${AOBING_GUEST_TIMEOUT:-4500}" AOBING_GUEST_GATE="$MARKS/guest-gate" \
      bash "$ROOT/scripts/guest.sh" -- env AOBING_GUEST_LANES="$GUEST_LANES" \
      bash "$ROOT/scripts/guest-tests.sh" "$@"
  ) >"$LOGS/guest-run.log" 2>&1 &
  GUEST_RUN=$!
  set +m
fi
echo "== building $ARCH"
phase_start
# Configured first and alone: on a fresh clone this fetches libjpeg's
# source into build/_deps, which the builds beside it then find there.
if ! run_step configure_arch "$ARCH" >"$LOGS/build-$ARCH.log" 2>&1; then
  tail -n 40 "$LOGS/build-$ARCH.log"
  echo "!! configuring the $ARCH build failed: $LOGS/build-$ARCH.log" >&2
  exit 1
fi
# Beside the build the tests run and the tests themselves, at the lowest
# priority: the shipped program is 32-bit and must always build, and the
# download must build twice to the same bytes. These builds take whatever
# processor time the others leave (the tests mostly wait); a test's
# programs get the processor first, so the real-time tests keep their
# timing. Their own process group lets an early exit end them all.
# What Windows and Explorer read from the shipped program: its manifest and
# its version block, field by field.
check_resources() {
  echo "== the shipped program's manifest and version block"
  python3 "$ROOT/scripts/check-resources.py" "$ROOT/build/i686/bin/aobing.exe"
}
background_builds() {
  local status=0 at
  if [ "$ARCH" != i686 ]; then
    at=$(date +%s)
    echo "== building i686 (the shipped build)"
    if build_arch i686 2 >"$LOGS/build-i686.log" 2>&1; then
      echo "build i686 (in the background)|$(( $(date +%s) - at ))" >>"$PHASES"
      : >"$MARKS/i686-built"
      check_resources || status=3
    else
      : >"$MARKS/i686-failed"
      tail -n 40 "$LOGS/build-i686.log"
      echo "!! the i686 build failed: $LOGS/build-i686.log"
      status=1
    fi
  fi
  if [ "$RELEASE_CHECK" = 1 ]; then
    at=$(date +%s)
    echo "== the download, built twice"
    bash "$ROOT/scripts/check-release.sh" || status=2
    echo "release check, two builds (in the background)|$(( $(date +%s) - at ))" >>"$PHASES"
  fi
  return $status
}
set -m
( renice -n 19 -p "$BASHPID" >/dev/null; background_builds ) >"$LOGS/beside-tests.log" 2>&1 &
BESIDE=$!
set +m
B="$ROOT/build/$ARCH"
wine_env_for "$ARCH" "$B"
export AOBING_HEADLESS=1
start_display
# A new Wine prefix (the lanes' template) takes a while to make and needs
# nothing of the build: it is made while the build runs.
mkdir -p "$B" "$LOGS"
set -m
ensure_prefix >"$LOGS/prefix.log" 2>&1 </dev/null &
PREFIX_JOB=$!
set +m
# What the tests need, with both cores.
if ! run_step cmake --build "$B" -j2 >>"$LOGS/build-$ARCH.log" 2>&1; then
  tail -n 40 "$LOGS/build-$ARCH.log"
  echo "!! the $ARCH build failed: $LOGS/build-$ARCH.log" >&2
  exit 1
fi
phase_end "build $ARCH"
if [ "$ARCH" = i686 ] && ! check_resources; then
  echo "!! the program's manifest or version block is wrong (see the check above)" >&2
  exit 1
fi

phase_start
wait "$PREFIX_JOB" || true
PREFIX_JOB=""
cat "$LOGS/prefix.log"
start_lanes "$LANES"
phase_end "Wine prefix (the rest of it) and $LANES lanes"
echo "== running tests ($ARCH, $LANES lanes: $(for i in $(seq "$LANES"); do tr -d '\n' <"$LANES_DIR/$i/display" | sed 's/^/:/'; echo -n ' '; done))"
cd "$B"
test_status=0
phase_start
run_step ctest -j"$LANES" --resource-spec-file "$LANES_DIR/lanes.json" --output-junit "$LOGS/tests.xml" \
  --output-on-failure "$@" || test_status=$?
phase_end "tests $ARCH ($LANES lanes side by side)"
# Each lane's share: the tests it ran and their time.
python3 "$ROOT/scripts/lane-summary.py" "$LANES_DIR/log" "$LOGS/tests.xml" >>"$PHASES" || true
stop_lanes

beside_status=0
wait "$BESIDE" || beside_status=$?
BESIDE=""
cat "$LOGS/beside-tests.log"

guest_status=0
if [ "$GUEST" = 1 ]; then
  # The guest has been waiting at its gate with its prefix and lanes made.
  phase_start
  : >"$MARKS/guest-gate"
  # Its output so far, and the rest as it comes.
  tail -n +1 -f "$LOGS/guest-run.log" &
  FOLLOW=$!
  wait "$GUEST_RUN" || guest_status=$?
  GUEST_RUN=""
  sleep 1
  kill "$FOLLOW" 2>/dev/null || true
  FOLLOW=""
  phase_end "tests i686 in the guest, after these"
  cat "$LOGS/guest-phases.txt" 2>/dev/null | sed 's/^/  /' >>"$PHASES" || true
  python3 "$ROOT/scripts/lane-summary.py" "$LOGS/guest-lanes.log" "$LOGS/guest-tests.xml" "guest " \
    >>"$PHASES" || true
fi
echo "== phases"
while IFS='|' read -r name seconds; do
  if [ -z "$seconds" ]; then echo "$name"; else printf '  %-44s %4d s\n' "$name" "$seconds"; fi
done <"$PHASES"
printf '  %-44s %4d s\n' "total" "$(( $(date +%s) - BEGIN ))"

if [ "$beside_status" != 0 ]; then
  if [ "$beside_status" = 2 ]; then
    echo "!! the download did not build reproducibly (see the check above)" >&2
  elif [ "$beside_status" = 3 ]; then
    echo "!! the shipped program's manifest or version block is wrong (see the check above)" >&2
  else
    echo "!! the shipped i686 build failed (see above)" >&2
  fi
  exit 1
fi
[ "$test_status" = 0 ] || exit "$test_status"
if [ "$guest_status" != 0 ]; then
  echo "!! the shipped i686 build's tests in the emulated machine failed (see above)" >&2
  exit "$guest_status"
fi
