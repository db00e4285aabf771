#!/bin/sh
# Runs a Windows program under Wine in the build tree's prefix: ctest's
# cross-compiling emulator, and the scripts' way to start anything in Wine.
# Wine takes its ANSI code page from LC_ALL: zh_CN.UTF-8 gives 936, which
# the program's GBK texts need, whether or not that glibc locale is
# generated. The environment comes from scripts/common.sh.
LC_ALL=zh_CN.UTF-8; export LC_ALL
WINEDEBUG=${WINEDEBUG:--all}; export WINEDEBUG
# A test that ctest gave a lane (see start_lanes in common.sh) runs on that
# lane's display and in its prefix; the lane's log says which test ran where.
if [ -n "${CTEST_RESOURCE_GROUP_0_LANES:-}" ] && [ -n "${AOBING_LANES_DIR:-}" ]; then
  lane=${CTEST_RESOURCE_GROUP_0_LANES#id:}
  lane=${lane%%,*}
  . "$AOBING_LANES_DIR/$lane/env"
  echo "$lane $(date +%s) ${1##*/}" >>"$AOBING_LANES_DIR/log"
fi
exec "${AOBING_WINE:-wine}" "$@"
