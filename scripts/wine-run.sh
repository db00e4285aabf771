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
  dir="$AOBING_LANES_DIR/$lane"
  . "$dir/env"
  # A test that failed, or that ctest killed at its time-out, may have left
  # programs running in the lane (a client, a copy of the program, a box)
  # that the next test would find there: they go with the lane's server,
  # which starts again with its system processes, output away from ctest's
  # pipes.
  if [ -e "$dir/unclean" ]; then
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -p >/dev/null 2>&1 </dev/null || true
    "${AOBING_WINE:-wine}" wineboot >/dev/null 2>&1 </dev/null || true
    echo "$lane $(date +%s) lane cleaned" >>"$AOBING_LANES_DIR/log"
  fi
  : >"$dir/unclean"
  echo "$lane $(date +%s) ${1##*/}" >>"$AOBING_LANES_DIR/log"
  "${AOBING_WINE:-wine}" "$@"
  status=$?
  [ "$status" != 0 ] || rm -f "$dir/unclean"
  exit "$status"
fi
exec "${AOBING_WINE:-wine}" "$@"
