#!/bin/sh
# Runs a Windows program under Wine in the build tree's prefix: ctest's
# cross-compiling emulator, and the scripts' way to start anything in Wine.
# Wine takes its ANSI code page from LC_ALL: zh_CN.UTF-8 gives 936, which
# the program's GBK texts need, whether or not that glibc locale is
# generated. The environment comes from scripts/common.sh.
LC_ALL=zh_CN.UTF-8; export LC_ALL
WINEDEBUG=${WINEDEBUG:--all}; export WINEDEBUG
exec "${AOBING_WINE:-wine}" "$@"
