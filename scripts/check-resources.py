#!/usr/bin/env python3
"""Checks the manifest and the version block inside a built aobing.exe.

Windows decides from these how it treats the program (its own rights, no
redirected files, the systems it was made for) and Explorer shows the
version block to the player, so each field is read back from the file's
own resource directory and compared with what it must say. Nothing but the
standard library: the PE format is walked here.

Usage: scripts/check-resources.py EXE [--version X.Y]
(the version defaults to project(... VERSION ...) in CMakeLists.txt).
Prints every wrong field and exits 1 when there is one.
"""
import argparse
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_VERSION = 16
RT_MANIFEST = 24
CHINESE_PRC = 0x0804
GBK = 936

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10/11",
}
TITLE = "岚川300英雄奥冰脚本"


class BadImage(Exception):
    pass


def project_version(cmakelists):
    with open(cmakelists, encoding="utf-8") as f:
        found = re.search(r"project\(\s*aobing\s+VERSION\s+([0-9.]+)", f.read())
    if not found:
        raise BadImage("no project(aobing VERSION ...) in " + cmakelists)
    return found.group(1)


def expected_strings(version):
    return {
        "FileDescription": TITLE,
        "FileVersion": version,
        "InternalName": "aobing",
        "OriginalFilename": "aobing.exe",
        "ProductName": TITLE,
        "ProductVersion": version,
    }


def version_numbers(version):
    parts = [int(p) for p in version.split(".")]
    parts += [0] * (4 - len(parts))
    return ((parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3])


def unpack(fmt, data, offset):
    if offset < 0 or offset + struct.calcsize(fmt) > len(data):
        raise BadImage("read past the end of the file at %#x" % offset)
    return struct.unpack_from(fmt, data, offset)


def resources(pe):
    """Every resource of the image: {(type, name, language): (file offset, size)}.

    Only numeric types and names are kept; the program uses no others.
    """
    if pe[:2] != b"MZ":
        raise BadImage("not an executable (no MZ)")
    (pe_offset,) = unpack("<I", pe, 0x3C)
    if pe[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise BadImage("no PE signature")
    _, sections, _, _, _, optional_size, _ = unpack("<HHIIIHH", pe, pe_offset + 4)
    optional = pe_offset + 24
    (magic,) = unpack("<H", pe, optional)
    directories = optional + {0x10B: 96, 0x20B: 112}.get(magic, -1)
    if directories < optional:
        raise BadImage("unknown optional header magic %#x" % magic)
    root_rva, root_size = unpack("<II", pe, directories + 2 * 8)
    if not root_rva:
        return {}
    section_table = optional + optional_size
    ranges = []
    for i in range(sections):
        virtual_size, rva, raw_size, raw_offset = unpack("<IIII", pe, section_table + 40 * i + 8)
        ranges.append((rva, max(virtual_size, raw_size), raw_offset))

    def file_offset(rva):
        for start, size, raw in ranges:
            if start <= rva < start + size:
                return raw + rva - start
        raise BadImage("address %#x lies in no section" % rva)

    root = file_offset(root_rva)

    def entries(directory):
        _, _, _, _, named, numbered = unpack("<IIHHHH", pe, root + directory)
        for i in range(named + numbered):
            name, target = unpack("<II", pe, root + directory + 16 + 8 * i)
            yield name, target

    found = {}
    for type_id, type_dir in entries(0):
        if type_id & 0x80000000 or not type_dir & 0x80000000:
            continue
        for name_id, name_dir in entries(type_dir & 0x7FFFFFFF):
            if name_id & 0x80000000 or not name_dir & 0x80000000:
                continue
            for lang, data_entry in entries(name_dir & 0x7FFFFFFF):
                if data_entry & 0x80000000:
                    raise BadImage("a resource language entry points to a directory")
                rva, size, _, _ = unpack("<IIII", pe, root + data_entry)
                found[(type_id, name_id, lang)] = (file_offset(rva), size)
    return found


def version_node(data, offset):
    """One node of a version block: (key, type, value bytes, children, end)."""
    length, value_length, value_type = unpack("<HHH", data, offset)
    if length < 6:
        raise BadImage("a version node of length %d" % length)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= end:
            raise BadImage("a version node key without its end")
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[value_start:value_start + value_bytes]
    children = []
    child = (value_start + value_bytes + 3) & ~3
    while child < end:
        node = version_node(data, child)
        children.append(node)
        child = (node[4] + 3) & ~3
    return key, value_type, value, children, end


def check_manifest(pe, found):
    problems = []
    manifests = [k for k in found if k[0] == RT_MANIFEST]
    if [k[1] for k in manifests] != [1]:
        return ["manifest: want exactly one, with id 1; found ids %s" % [k[1] for k in manifests]]
    offset, size = found[manifests[0]]
    try:
        root = ElementTree.fromstring(pe[offset:offset + size])
    except ElementTree.ParseError as error:
        return ["manifest: not well-formed XML (%s)" % error]

    def local(tag):
        return tag.rsplit("}", 1)[-1]

    levels = [e for e in root.iter() if local(e.tag) == "requestedExecutionLevel"]
    if len(levels) != 1:
        problems.append("manifest: want one requestedExecutionLevel, found %d" % len(levels))
    for e in levels:
        if e.get("level") != "asInvoker":
            problems.append("manifest: requestedExecutionLevel level=%r, want 'asInvoker'" % e.get("level"))
        if e.get("uiAccess", "false") != "false":
            problems.append("manifest: requestedExecutionLevel uiAccess=%r, want 'false'" % e.get("uiAccess"))
    systems = [(e.get("Id") or "").lower() for e in root.iter() if local(e.tag) == "supportedOS"]
    for guid, name in SUPPORTED_OS.items():
        if guid not in systems:
            problems.append("manifest: supportedOS for %s (%s) missing" % (name, guid))
    for guid in systems:
        if guid not in SUPPORTED_OS:
            problems.append("manifest: supportedOS %s is none of Windows 7 to 11" % guid)
    if len(systems) != len(set(systems)):
        problems.append("manifest: a supportedOS given twice")
    for e in root.iter():
        if local(e.tag) in ("dpiAware", "dpiAwareness"):
            problems.append("manifest: %s present; the program must not claim DPI awareness" % local(e.tag))
    return problems


def check_version(pe, found, version):
    blocks = [k for k in found if k[0] == RT_VERSION]
    if [k[1] for k in blocks] != [1]:
        return ["version: want exactly one block, with id 1; found ids %s" % [k[1] for k in blocks]]
    problems = []
    if blocks[0][2] != CHINESE_PRC:
        problems.append("version: resource language %#06x, want %#06x" % (blocks[0][2], CHINESE_PRC))
    offset, size = found[blocks[0]]
    key, _, fixed, children, _ = version_node(pe[offset:offset + size], 0)
    if key != "VS_VERSION_INFO":
        problems.append("version: root key %r" % key)
    if len(fixed) != 52 or unpack("<I", fixed, 0)[0] != 0xFEEF04BD:
        problems.append("version: no fixed file information")
    else:
        want = version_numbers(version)
        numbers = unpack("<IIII", fixed, 8)
        for field, got in (("file version", numbers[0:2]), ("product version", numbers[2:4])):
            if tuple(got) != want:
                problems.append("version: fixed %s %d.%d.%d.%d, want %d.%d.%d.%d" % (
                    field, got[0] >> 16, got[0] & 0xFFFF, got[1] >> 16, got[1] & 0xFFFF,
                    want[0] >> 16, want[0] & 0xFFFF, want[1] >> 16, want[1] & 0xFFFF))
    named = {child[0]: child for child in children}
    tables = named.get("StringFileInfo", (None, None, None, []))[3]
    if [t[0] for t in tables] != ["080403A8"]:
        problems.append("version: string tables %s, want only '080403A8' (Chinese PRC, code page 936)"
                        % [t[0] for t in tables])
    strings = {}
    for table in tables:
        for entry in table[3]:
            strings[entry[0]] = entry[2].decode("utf-16-le").rstrip("\0")
    for name, want in expected_strings(version).items():
        if name not in strings:
            problems.append("version: %s missing" % name)
        elif strings[name] != want:
            problems.append("version: %s is %r, want %r" % (name, strings[name], want))
    for name in strings:
        if name not in expected_strings(version):
            problems.append("version: unexpected string %s=%r" % (name, strings[name]))
    variables = {v[0]: v[2] for v in named.get("VarFileInfo", (None, None, None, []))[3]}
    translation = variables.get("Translation", b"")
    pairs = [unpack("<HH", translation, i) for i in range(0, len(translation) - len(translation) % 4, 4)]
    if pairs != [(CHINESE_PRC, GBK)]:
        problems.append("version: Translation %s, want [(0x0804, 936)]"
                        % ["(%#06x, %d)" % p for p in pairs])
    return problems


def check(pe, version):
    """Every wrong field of the image's manifest and version block."""
    try:
        found = resources(pe)
        return check_manifest(pe, found) + check_version(pe, found, version)
    except BadImage as error:
        return ["image: %s" % error]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--version")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    version = args.version or project_version(os.path.join(root, "CMakeLists.txt"))
    with open(args.exe, "rb") as f:
        problems = check(f.read(), version)
    for p in problems:
        print("!! %s: %s" % (args.exe, p), file=sys.stderr)
    if problems:
        return 1
    print("== %s: manifest and version %s as they must be" % (args.exe, version))
    return 0


if __name__ == "__main__":
    sys.exit(main())
