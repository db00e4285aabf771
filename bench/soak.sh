#!/bin/bash
# The five-minute unattended run (bench_soak) with the CPU time of aobing.exe
# read from Linux: Wine does not keep another process's CPU times current.
# bench_soak prints the rest, the run log's growth (bytes per hour) among it.
# Usage: bench/soak.sh [seconds]   (after scripts/test.sh or run.sh has built)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
SECONDS_TO_RUN="${1:-300}"
ARCH="$(pick_run_arch)"
B="$ROOT/build/$ARCH"
wine_env_for "$ARCH" "$B"
export WINEPREFIX="$B/soak-wineprefix" AOBING_HEADLESS=1
start_display
trap 'wineserver -k >/dev/null 2>&1 || true; stop_display' EXIT
ensure_prefix
start_wine
"$WINE_RUN" "$B/bin/bench/bench_soak.exe" "$SECONDS_TO_RUN" &
BENCH=$!
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
# Ours is the aobing.exe of this run's Wine prefix: other runs on the same
# machine (tests, another soak) have programs of the same name.
our_program() {
  local p
  for p in $(pgrep -f 'aobing\.exe' || true); do
    if tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"; return
    fi
  done
}
pid=""
for _ in $(seq 120); do
  pid="$(our_program)"
  [ -n "$pid" ] && break
  sleep 1
done
if [ -z "$pid" ]; then echo "aobing.exe did not start" >&2; exit 1; fi
sleep 20  # past the splash and the notice
first=$(ticks "$pid"); t0=$(date +%s.%N); last=$first; t1=$t0
while kill -0 "$pid" 2>/dev/null && kill -0 "$BENCH" 2>/dev/null; do
  v=$(ticks "$pid") && [ -n "$v" ] && last=$v && t1=$(date +%s.%N)
  sleep 2
done
wait "$BENCH" || true
hz=$(getconf CLK_TCK)
awk -v a="$first" -v b="$last" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN {
  cpu = (b - a) / hz; wall = t1 - t0;
  printf "aobing.exe CPU (Linux)     %.2f s over %.0f s = %.3f%% of one core\n", cpu, wall, 100 * cpu / wall }'
