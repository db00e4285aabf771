#!/usr/bin/env python3
"""Writes skin/1.she, the skin the program carries: dark blue-grey with
ice-blue accents, so that the program's yellow and red texts stay readable.

Layout (little-endian, 76 bytes):
  0  4 bytes   ".SHE"
  4  uint16    version (1)
  6  uint16    number of colours (7)
  8  7 x uint32 colours as 0x00BBGGRR: caption bar, caption text, background,
               text, edit background, button face, accent
  36 int32     font height in pixels
  40 32 bytes  font name, zero-padded
  72 uint32    FNV-1a of bytes 0..71
Run: python3 skin/make_skin.py [output]
"""
import os
import struct
import sys

COLOURS = [
    (30, 40, 56),     # caption bar
    (200, 232, 255),  # caption text
    (44, 54, 72),     # background
    (222, 230, 240),  # text
    (26, 32, 44),     # edit background
    (60, 78, 104),    # button face
    (120, 200, 255),  # accent
]
FONT_HEIGHT = 14
FONT_NAME = b"Tahoma"


def fnv1a(data):
    h = 0x811C9DC5
    for b in data:
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def skin_bytes():
    body = b".SHE" + struct.pack("<HH", 1, len(COLOURS))
    for r, g, b in COLOURS:
        body += struct.pack("<I", r | (g << 8) | (b << 16))
    body += struct.pack("<i", FONT_HEIGHT) + FONT_NAME.ljust(32, b"\0")
    return body + struct.pack("<I", fnv1a(body))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "1.she")
    with open(out, "wb") as f:
        f.write(skin_bytes())
