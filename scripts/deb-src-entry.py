#!/usr/bin/env python3
"""Prints a deb822 stanza for the sources of Debian's packages, derived from
the machine's own apt source entry for the binary packages: the same URIs,
Suites and Signed-By, with Types deb-src. Reads the deb822 .sources files
first, then the one-line sources.list format. Exits 1 when none is found.
Usage: deb-src-entry.py [apt folder, default /etc/apt]"""
import glob
import os
import sys

from aptlines import one_line_debs


def deb822_stanzas(text):
    stanza, key = {}, None
    for line in text.splitlines():
        if not line.strip():
            if stanza:
                yield stanza
            stanza, key = {}, None
        elif line.lstrip().startswith("#"):
            continue
        elif line[0] in " \t" and key:
            stanza[key] += "\n" + line.strip()
        elif ":" in line:
            key, value = line.split(":", 1)
            key = key.strip().lower()
            stanza[key] = value.strip()
    if stanza:
        yield stanza


def from_deb822(folder):
    for path in sorted(glob.glob(os.path.join(folder, "sources.list.d", "*.sources"))):
        with open(path, encoding="utf-8", errors="replace") as f:
            for st in deb822_stanzas(f.read()):
                if "deb" not in st.get("types", "").split() or st.get("enabled", "yes") == "no":
                    continue
                if not st.get("uris") or not st.get("suites"):
                    continue
                return st["uris"], st["suites"], st.get("signed-by", "")
    return None


def from_one_line(folder):
    for options, words in one_line_debs(folder):
        signed = ""
        for option in options:
            if option.startswith("signed-by="):
                signed = option.split("=", 1)[1]
        if len(words) >= 2:
            return words[0], words[1], signed
    return None


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/etc/apt"
    found = from_deb822(folder) or from_one_line(folder)
    if not found:
        return 1
    uris, suites, signed = found
    print("Types: deb-src")
    print("URIs: " + uris)
    print("Suites: " + suites)
    print("Components: main")
    if signed:
        # An inline key spans lines; deb822 continues a field with a space.
        print("Signed-By: " + signed.replace("\n", "\n "))
    return 0


if __name__ == "__main__":
    sys.exit(main())
