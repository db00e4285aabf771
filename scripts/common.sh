# Sourced by the project's scripts. Decides which build runs here and sets up
# the Wine environment for it.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEDEBUG=-all
# Every Wine command goes through this: it gives Wine the locale whose ANSI
# code page is 936 (see wine-run.sh). Nothing else gets that locale, which
# is seldom generated: the shell, apt and perl would warn about it.
WINE_RUN="$ROOT/scripts/wine-run.sh"

# The program ships as a 32-bit executable. Some machines (sandboxed kernels)
# cannot execute 32-bit code at all, so 32-bit Wine cannot start there; the
# same sources are then built for x86_64 and run under 64-bit Wine.
pick_run_arch() {
  if [ -n "${AOBING_RUN_ARCH:-}" ]; then echo "$AOBING_RUN_ARCH"; return; fi
  if runs_32bit_code; then echo i686; else echo x86_64; fi
}

# The tests' time-outs are bounds for a hang, set for a real machine: the
# i686 build whose tests run in the emulated machine (GUEST=1), where each
# takes two to three times as long, gets bounds twice as long
# (AOBING_GUEST_TIMEOUT_SCALE). Usage: test_timeout_scale ARCH GUEST
test_timeout_scale() {
  if [ "$1" = i686 ] && [ "$2" = 1 ]; then echo "${AOBING_GUEST_TIMEOUT_SCALE:-2}"; else echo 1; fi
}

# Asks the kernel itself, before anything is installed (no compiler, no
# Python, no Wine needed): a static i386 ELF file either runs or is refused
# with "Exec format error". Written where the build lives, since /tmp may be
# mounted without the right to execute.
runs_32bit_code() {
  local probe="$ROOT/build/.probe-i386" status=0
  mkdir -p "$ROOT/build"
  {
    # ELF header: 32-bit, little-endian, executable, i386, entry 0x08048054,
    # one program header at offset 52.
    printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
    # One loadable segment: the whole 93-byte file at 0x08048000, read+execute.
    printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
    printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
    # xor ebx,ebx; mov bl,7; xor eax,eax; inc eax; int 0x80: exit(7).
    printf '\x31\xdb\xb3\x07\x31\xc0\x40\xcd\x80'
  } >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  [ "$status" = 7 ]
}

wine_env_for() {  # arch builddir
  if [ "$1" = i686 ]; then
    export WINE=/usr/lib/wine/wine WINEARCH=win32
  else
    export WINE=/usr/lib/wine/wine64 WINEARCH=win64
  fi
  export WINEPREFIX="$2/wineprefix"
  export AOBING_WINE="$WINE"
}

ensure_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== creating Wine prefix $WINEPREFIX"
    "$WINE_RUN" wineboot -i >/dev/null 2>&1 </dev/null || true
    wineserver -w || true
  fi
}

# Starts the Wine server and its system processes with their output away
# from ours: a test runner waiting on its pipes would otherwise wait for them.
start_wine() {
  wineserver -p
  "$WINE_RUN" wineboot >/dev/null 2>&1 </dev/null || true
}

start_display() {  # starts a virtual display when none is given
  if [ -z "${DISPLAY:-}" ] || [ "${AOBING_HEADLESS:-}" = 1 ]; then
    local n=$(( 90 + RANDOM % 100 ))
    while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    export AOBING_HEADLESS=1
  fi
}

stop_display() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# Test lanes. The Wine test programs mostly wait, so several run side by
# side, each in a lane of its own: its own virtual display and its own copy
# of the Wine prefix, hence its own wineserver, process list and cursor (a
# test that looks for "300.exe" by name or moves the real cursor sees only
# its lane). ctest hands each Wine test one lane (the RESOURCE_GROUPS of
# cmake/AobingTest.cmake, given a resource file) and wine-run.sh enters it.
# Usage: start_lanes COUNT (after wine_env_for and ensure_prefix; the
# prefix made by ensure_prefix is the template the lanes copy).
start_lanes() {
  local count="$1" i dir starting=""
  LANES_DIR="$(dirname "$WINEPREFIX")/lanes"
  LANE_COUNT="$count"
  mkdir -p "$LANES_DIR"
  : >"$LANES_DIR/log"
  for i in $(seq "$count"); do
    dir="$LANES_DIR/$i"
    mkdir -p "$dir"
    # A copy costs a second or two; a prefix of its own from wineboot, 15 s.
    if [ ! -f "$dir/prefix/system.reg" ]; then
      rm -rf "$dir/prefix"
      cp -a "$WINEPREFIX" "$dir/prefix"
    fi
    # The lane's server is started afresh below: nothing a test of an
    # earlier run left behind is still there to clean.
    rm -f "$dir/unclean"
    # Xvfb picks a free display itself and says which once it listens.
    rm -f "$dir/display"
    Xvfb -displayfd 9 -screen 0 1600x1000x24 -nolisten tcp 9>"$dir/display" >/dev/null 2>&1 &
    echo $! >"$dir/xvfb.pid"
  done
  for i in $(seq "$count"); do
    dir="$LANES_DIR/$i"
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || { echo "!! the virtual display of lane $i did not start" >&2; return 1; }
    printf 'DISPLAY=:%s; WINEPREFIX=%s; export DISPLAY WINEPREFIX\n' \
      "$(tr -d '\n' <"$dir/display")" "$dir/prefix" >"$dir/env"
    # Each lane's server and system processes, started side by side; a
    # server left over in the lane by an interrupted run goes first.
    ( . "$dir/env"; wineserver -k >/dev/null 2>&1 || true; start_wine ) &
    starting="$starting $!"
  done
  for i in $starting; do wait "$i"; done
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"lanes": ['
    for i in $(seq "$count"); do
      printf '%s{"id": "%s", "slots": 1}' "$([ "$i" = 1 ] || echo ', ')" "$i"
    done
    printf ']}]}\n'
  } >"$LANES_DIR/lanes.json"
  export AOBING_LANES_DIR="$LANES_DIR"
}

stop_lanes() {
  local i dir
  [ -n "${LANES_DIR:-}" ] || return 0
  for i in $(seq "${LANE_COUNT:-0}"); do
    dir="$LANES_DIR/$i"
    [ -f "$dir/env" ] && ( . "$dir/env"; wineserver -k >/dev/null 2>&1 || true )
    [ -f "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
  done
}
