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
if ! grep -rqs "deb-src\|Types:.*deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "== adding deb-src entry for bookworm"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | $SUDO tee /etc/apt/sources.list.d/aobing-src.sources >/dev/null
  $SUDO apt-get update -qq
fi
