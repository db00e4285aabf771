#!/usr/bin/env python3
"""Checks the include rules of the program's sources: app/ may include bot/
and gameio/, bot/ may include gameio/ (and bot/window.h, which app/
implements) but nothing of app/, gameio/ nothing of the program's own, the
simulated client (sim/) only its own files; and no two source files depend
on each other, directly or round a longer loop (a file depends on the .cpp
file behind each header it includes).
Prints each fault and exits 1 when there is one. Usage: check-layout.py [root]"""
import glob
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
FOLDERS = ("app", "bot", "gameio", "skin", "sim")
ALLOWED = {
    "app": ("app", "bot", "gameio", "resources"),
    "bot": ("bot", "gameio"),
    "gameio": ("gameio",),
    "sim": ("sim",),
}


def includes(path):
    with open(path, encoding="utf-8") as f:
        names = re.findall(r'^\s*#\s*include\s+"([^"]+)"', f.read(), re.M)
    folder = os.path.dirname(os.path.relpath(path, ROOT))
    # skin/ includes its own headers by their bare names.
    return [n if "/" in n else folder + "/" + n for n in names]


def main():
    faults = []
    sources = []
    for folder in FOLDERS:
        sources += glob.glob(os.path.join(ROOT, folder, "*.cpp")) + glob.glob(os.path.join(ROOT, folder, "*.h"))
    depends = {}
    for path in sorted(sources):
        name = os.path.relpath(path, ROOT).replace(os.sep, "/")
        folder = name.split("/")[0]
        depends[name] = set()
        for included in includes(path):
            top = included.split("/")[0]
            if folder in ALLOWED and top not in ALLOWED[folder]:
                faults.append(f"{name} includes {included}: {folder}/ may not include {top}/")
            behind = included[:-2] + ".cpp" if included.endswith(".h") else None
            if name.endswith(".cpp") and behind and behind != name and os.path.exists(os.path.join(ROOT, behind)):
                depends[name].add(behind)

    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(depends.get(node, ())):
            if state.get(nxt) == "open":
                loop = trail[trail.index(nxt):] + [nxt]
                faults.append("files that depend on each other: " + " -> ".join(loop))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(depends):
        if node.endswith(".cpp") and node not in state:
            visit(node, [node])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
