#!/bin/bash
# Cross-builds libjpeg-turbo from Debian's source package into a prefix of the
# build tree. Usage: build-libjpeg.sh <arch> <deps-dir>. Does nothing when the
# prefix is already there.
set -euo pipefail
ARCH="$1"; DEPS="$2"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PREFIX="$DEPS/libjpeg-$ARCH"
[ -f "$PREFIX/lib/libjpeg.a" ] && exit 0
mkdir -p "$DEPS/src"
SRC="$(ls -d "$DEPS"/src/libjpeg-turbo-*/ 2>/dev/null | head -1 || true)"
if [ -z "$SRC" ]; then
  (cd "$DEPS/src" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 \
     && dpkg-source -x --no-check libjpeg-turbo_*.dsc >/dev/null)
  SRC="$(ls -d "$DEPS"/src/libjpeg-turbo-*/ | head -1)"
fi
B="$DEPS/libjpeg-build-$ARCH"
cmake -S "$SRC" -B "$B" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw.cmake" -DAOBING_ARCH="$ARCH" \
  -DCMAKE_CROSSCOMPILING_EMULATOR= -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
cmake --build "$B" --target jpeg-static -j2 >/dev/null
mkdir -p "$PREFIX/lib" "$PREFIX/include"
cp "$B/libjpeg.a" "$PREFIX/lib/"
cp "$SRC/jpeglib.h" "$SRC/jmorecfg.h" "$SRC/jerror.h" "$B/jconfig.h" "$PREFIX/include/"
