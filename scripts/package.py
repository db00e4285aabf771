#!/usr/bin/env python3
"""Makes the players' download: aobing.exe and its guide 使用说明.txt in a zip.

The same inputs give the same bytes: every entry carries the date of the
last commit (or SOURCE_DATE_EPOCH), and nothing of the machine or the time
of the build goes in.

Players run Chinese Windows. The guide is UTF-8 with a byte order mark and
CR LF, which every Notepad shows. The guide's name is stored in GBK without
the zip's UTF-8 flag: Explorer on Windows 7 ignores that flag and reads
names in the system's code page (936), so UTF-8 names would come out
garbled there. An Info-ZIP Unicode path field carries the same name in
UTF-8 for tools that read it.
"""
import argparse
import os
import re
import struct
import subprocess
import time
import zipfile
import zlib

GUIDE_NAME = "使用说明.txt"
PLACE_COUNT = 9


class GbkZipInfo(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits


def entry_date(source_dir):
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        try:
            epoch = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                                   capture_output=True, text=True, check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            epoch = ""
    if not epoch:
        return (2024, 1, 1, 0, 0, 0)
    t = time.gmtime(int(epoch))
    # A zip date holds even seconds only, from 1980 on.
    return (max(t.tm_year, 1980), t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec & ~1)


def built_in_places(catalogue):
    """The address lines of the guide, commented out, from the program's own table."""
    text = open(catalogue, encoding="utf-8").read()
    places = re.findall(r'\{"(\w+)", "([0-9A-F]{8})"\}', text)
    if len(places) != PLACE_COUNT:
        raise SystemExit(f"{catalogue}: expected {PLACE_COUNT} places, found {len(places)}")
    return "\n".join(f";{name}={address}" for name, address in places)


def entry(name, date):
    info = GbkZipInfo(name, date)
    info.create_system = 0  # MS-DOS attributes, as Windows' own zips have
    info.external_attr = 0x20  # archive
    info.compress_type = zipfile.ZIP_DEFLATED
    if not name.isascii():
        utf8 = name.encode("utf-8")
        crc = zlib.crc32(name.encode("gbk"))
        info.extra = struct.pack("<HHBI", 0x7075, 5 + len(utf8), 1, crc) + utf8
    return info


def main():
    parser = argparse.ArgumentParser()
    for option in ("version", "exe", "guide", "places", "source", "out"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()

    guide = open(args.guide, encoding="utf-8").read()
    guide = guide.replace("@VERSION@", args.version).replace("@ADDRESSES@", built_in_places(args.places))
    if "@" in guide:
        raise SystemExit(f"{args.guide}: a placeholder is left: {guide[guide.index('@'):][:20]!r}")
    guide_bytes = b"\xef\xbb\xbf" + guide.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    exe_bytes = open(args.exe, "rb").read()

    date = entry_date(args.source)
    partial = args.out + ".part"
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr(entry("aobing.exe", date), exe_bytes, compresslevel=9)
        z.writestr(entry(GUIDE_NAME, date), guide_bytes, compresslevel=9)
    os.replace(partial, args.out)
    print(f"{args.out}: {os.path.getsize(args.out)} bytes")


if __name__ == "__main__":
    main()
