#!/bin/bash
# Installs what the project needs on a Debian 12 machine, and nothing this
# machine cannot use. Safe to run again: it installs only what is missing.
# Usage: scripts/setup.sh [run|guest]
#   run: only what the run command needs (the build that runs here, Wine,
#        the virtual display); without it, also the shipped i686 build's
#        compiler and the tests' tools.
#   guest: only what scripts/guest.sh needs to make and boot the emulated
#        machine.
set -euo pipefail
source "$(dirname "$0")/common.sh"
PURPOSE="${1:-all}"
ARCH="$(pick_run_arch)"
# Only the -posix compilers are used (see cmake/mingw.cmake); the plain
# names would bring the win32 thread model's compilers as well.
compiler() { echo "g++-mingw-w64-$1-posix mingw-w64-$1-dev"; }
# The emulated machine that runs the shipped 32-bit build where this
# kernel refuses 32-bit code (scripts/guest.sh).
GUEST_TOOLS="qemu-system-x86 qemu-utils mmdebstrap python3 ca-certificates"
PKGS="wine xvfb fonts-wqy-microhei cmake make googletest dpkg-dev python3 ca-certificates"
if [ "$ARCH" = i686 ]; then
  # 32-bit Wine runs the shipped build itself.
  PKGS="$PKGS wine32:i386 $(compiler i686)"
else
  # 32-bit code cannot execute here: wine32 and the i386 libraries would be
  # dead weight, and the x86_64 build runs under 64-bit Wine instead.
  PKGS="$PKGS wine64 $(compiler x86-64)"
fi
if [ "$PURPOSE" = all ]; then
  # The shipped program is i686 and always builds; the tests press keys
  # on the virtual display; where 32-bit code cannot execute, the shipped
  # build's tests run in the emulated machine (unless AOBING_GUEST=0).
  PKGS="$PKGS $(compiler i686) xdotool"
  [ "$ARCH" = i686 ] || [ "${AOBING_GUEST:-1}" = 0 ] || PKGS="$PKGS $GUEST_TOOLS"
elif [ "$PURPOSE" = guest ]; then
  PKGS="$GUEST_TOOLS"
fi
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
# libjpeg is built from Debian's source package, which needs a deb-src entry.
# It is made from the machine's own entry for the binary packages (the same
# mirror, suites and key), so the project names no host of its own.
src_entry_missing() {
  ! grep -rqs "deb-src\|Types:.*deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/
}
add_src_entry() {
  local entry
  entry="$(python3 "$ROOT/scripts/deb-src-entry.py")" || {
    echo "!! no apt source entry for Debian's packages found to derive a deb-src entry from" >&2
    exit 1
  }
  echo "== adding a deb-src entry beside the machine's own source entry"
  printf '%s\n' "$entry" | $SUDO tee /etc/apt/sources.list.d/aobing-src.sources >/dev/null
}
missing=""
for p in $PKGS; do
  case " $missing " in *" $p "*) continue ;; esac
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "== installing:$missing"
  case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386 ;;
  esac
  # One update for both when Python is already there to write the entry.
  if src_entry_missing && command -v python3 >/dev/null; then add_src_entry; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
if [ "$PURPOSE" != guest ] && src_entry_missing; then
  add_src_entry
  $SUDO apt-get update -qq
fi
