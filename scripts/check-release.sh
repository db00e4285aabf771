#!/bin/bash
# Builds the players' download twice, each time from nothing in a folder of
# its own, and fails unless both give the same bytes: a download that a
# player can check against the hash of its commit. Only the i686 program and
# its zip are built (no tests); libjpeg comes from build/_deps.
# Usage: scripts/check-release.sh (after setup.sh); AOBING_RELEASE_JOBS sets
# the builds' parallel jobs (2 by default).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
VERSION="$(sed -n 's/^project(aobing VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"
ZIP="aobing-$VERSION-win32.zip"
for n in 1 2; do
  B="$ROOT/build/release-$n"
  rm -rf "$B"
  cmake -S "$ROOT" -B "$B" -DAOBING_ARCH=i686 -DAOBING_TESTS=OFF -DAOBING_DEPS_DIR="$ROOT/build/_deps" >/dev/null
  if ! cmake --build "$B" --target release -j"${AOBING_RELEASE_JOBS:-2}" >"$B/build.log" 2>&1; then
    tail -n 40 "$B/build.log"
    echo "== release build $n failed: $B/build.log" >&2
    exit 1
  fi
done
status=0
for f in bin/aobing.exe "$ZIP"; do
  a="$(sha256sum "$ROOT/build/release-1/$f" | cut -d' ' -f1)"
  b="$(sha256sum "$ROOT/build/release-2/$f" | cut -d' ' -f1)"
  if [ "$a" = "$b" ]; then
    echo "== $f: sha256 $a (the same in both builds)"
  else
    echo "!! NOT REPRODUCIBLE: two builds of one commit gave two different $f:" >&2
    echo "!!   build/release-1/$f  $a" >&2
    echo "!!   build/release-2/$f  $b" >&2
    echo "!! compare them, e.g. cmp -l or i686-w64-mingw32-objdump -p" >&2
    status=1
  fi
done
echo "== the download: $ROOT/build/release-1/$ZIP ($(stat -c %s "$ROOT/build/release-1/$ZIP") bytes)"
exit $status
