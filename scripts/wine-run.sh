#!/bin/sh
# ctest's cross-compiling emulator: runs a Windows test program under Wine in
# the build tree's prefix. The environment comes from scripts/test.sh.
LC_ALL=zh_CN.UTF-8; export LC_ALL
WINEDEBUG=${WINEDEBUG:--all}; export WINEDEBUG
exec "${AOBING_WINE:-wine}" "$@"
