#!/usr/bin/env python3
"""Each lane's share of a test run: the tests it ran (from wine-run.sh's
lane log) and their time (from ctest's JUnit report), one line a lane, as
the phases summary prints them.
Usage: lane-summary.py LANE_LOG JUNIT_XML [LABEL]"""
import collections
import re
import sys


def summary(log_lines, junit_text, label=""):
    times = {}
    for m in re.finditer(r'<testcase name="([^"]*)"[^>]*time="([0-9.]+)"', junit_text):
        times[m.group(1)] = float(m.group(2))
    lanes = collections.OrderedDict()
    for line in log_lines:
        words = line.split()
        if len(words) != 3:
            continue
        lane, _, exe = words
        lanes.setdefault(lane, []).append(exe[:-4] if exe.lower().endswith(".exe") else exe)
    out = []
    for lane in sorted(lanes, key=int):
        busy = sum(times.get(t, 0) for t in lanes[lane])
        out.append("  %slane %s: %d tests, %d s busy (longest %s)" % (
            label, lane, len(lanes[lane]), busy, max(lanes[lane], key=lambda t: times.get(t, 0))))
    return out


def main():
    try:
        with open(sys.argv[2]) as f:
            junit = f.read()
    except OSError:
        junit = ""
    try:
        with open(sys.argv[1]) as f:
            log = f.read().splitlines()
    except OSError:
        return 0
    for line in summary(log, junit, sys.argv[3] if len(sys.argv) > 3 else ""):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
