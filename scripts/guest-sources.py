#!/usr/bin/env python3
"""Prints the machine's own apt entries for Debian's binary packages, as the
guest's sources: the deb822 stanzas whose Types include deb (as deb only;
source entries are left out), then the one-line "deb" entries. Nothing is
invented: the guest fetches from whatever mirror this machine names.
Exits 1 when the machine names none.
Usage: guest-sources.py [apt folder, default /etc/apt]"""
import glob
import importlib.util
import os
import sys

from aptlines import one_line_debs

_spec = importlib.util.spec_from_file_location(
    "deb_src_entry", os.path.join(os.path.dirname(os.path.abspath(__file__)), "deb-src-entry.py"))
deb_src_entry = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(deb_src_entry)


def deb822_entries(folder):
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "sources.list.d", "*.sources"))):
        with open(path, encoding="utf-8", errors="replace") as f:
            stanzas = list(deb_src_entry.deb822_stanzas(f.read()))
        for st in stanzas:
            if "deb" not in st.get("types", "").split() or st.get("enabled", "yes") == "no":
                continue
            if not st.get("uris") or not st.get("suites"):
                continue
            lines = ["Types: deb", "URIs: " + st["uris"], "Suites: " + st["suites"],
                     "Components: " + st.get("components", "main")]
            if st.get("signed-by"):
                # An inline key spans lines; deb822 continues a field with a space.
                lines.append("Signed-By: " + st["signed-by"].replace("\n", "\n "))
            out.append("\n".join(lines))
    return out


def one_line_entries(folder):
    """The one-line entries, each as a deb822 stanza of its own."""
    out = []
    for options, words in one_line_debs(folder):
        # An arch= option is left out: the guest needs i386 as well,
        # whatever this machine limits itself to.
        fields = ["Signed-By: " + option.split("=", 1)[1]
                  for option in options if option.startswith("signed-by=")]
        if len(words) < 2:
            continue
        comps = " ".join(words[2:]) or "main"
        out.append("\n".join(["Types: deb", "URIs: " + words[0], "Suites: " + words[1],
                               "Components: " + comps] + fields))
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/etc/apt"
    # One format for all: mmdebstrap reads what it is given as one or the
    # other, never both.
    stanzas = deb822_entries(folder) + one_line_entries(folder)
    if not stanzas:
        return 1
    print("\n\n".join(stanzas))
    return 0


if __name__ == "__main__":
    sys.exit(main())
