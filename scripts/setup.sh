#!/bin/bash
# Installs everything the project needs on a Debian 12 machine. Safe to run
# again: it installs only what is missing.
set -euo pipefail
PKGS="wine wine64 wine32:i386 g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-i686-dev
 mingw-w64-x86-64-dev xvfb xauth x11-utils xdotool fonts-wqy-microhei imagemagick cmake make
 googletest dpkg-dev python3 ca-certificates"
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
missing=""
for p in $PKGS; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  echo "== installing:$missing"
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# libjpeg is built from Debian's source package, which needs a deb-src entry.
# It is made from the machine's own entry for the binary packages (the same
# mirror, suites and key), so the project names no host of its own.
if ! grep -rqs "deb-src\|Types:.*deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  entry="$(python3 "$(dirname "$0")/deb-src-entry.py")" || {
    echo "!! no apt source entry for Debian's packages found to derive a deb-src entry from" >&2
    exit 1
  }
  echo "== adding a deb-src entry beside the machine's own source entry"
  printf '%s\n' "$entry" | $SUDO tee /etc/apt/sources.list.d/aobing-src.sources >/dev/null
  $SUDO apt-get update -qq
fi
