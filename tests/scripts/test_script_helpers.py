#!/usr/bin/env python3
"""The scripts' helpers that the commands lean on without a test of their
own: the 32-bit probe that decides what set-up installs, the lane that
wine-run.sh enters for a test ctest gave one, and the BMP to PNG
conversion of the run command's screenshots.
Usage: test_script_helpers.py <source dir>"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import bmp2png  # noqa: E402


class ThirtyTwoBitProbe(unittest.TestCase):
    """The probe is written byte by byte in common.sh; a wrong byte would
    quietly make a machine that runs 32-bit code look like one that does
    not."""

    def probe_bytes(self):
        with tempfile.TemporaryDirectory() as root:
            # The probe as runs_32bit_code writes it, kept instead of removed.
            script = ('source "$1/scripts/common.sh"; ROOT="$2"; rm() { :; }; '
                      'runs_32bit_code; echo "answer=$?"')
            out = subprocess.run(["bash", "-c", script, "-", ROOT, root],
                                 capture_output=True, text=True).stdout
            path = os.path.join(root, "build", ".probe-i386")
            with open(path, "rb") as f:
                data = f.read()
            # Run here, while the folder still holds it.
            try:
                status = subprocess.run([path]).returncode
            except OSError:  # Exec format error: no 32-bit code here
                status = None
            return data, status, out

    def test_is_a_static_i386_program_that_exits_with_7(self):
        data, _, _ = self.probe_bytes()
        self.assertEqual(data[:7], b"\x7fELF\x01\x01\x01")  # 32-bit, little-endian
        e_type, machine, _, entry, phoff, _, _, ehsize, phentsize, phnum = struct.unpack_from(
            "<HHIIIIIHHH", data, 16)
        self.assertEqual((e_type, machine, ehsize, phentsize, phnum), (2, 3, 52, 32, 1))
        p_type, offset, vaddr, _, filesz, memsz, flags, _ = struct.unpack_from("<8I", data, phoff)
        self.assertEqual((p_type, offset, filesz, memsz), (1, 0, len(data), len(data)))
        self.assertTrue(flags & 1, "executable segment")
        self.assertTrue(vaddr <= entry < vaddr + filesz)
        # xor ebx,ebx; mov bl,7; xor eax,eax; inc eax (exit); int 0x80
        self.assertEqual(data[entry - vaddr:], bytes.fromhex("31dbb30731c040cd80"))

    def test_answer_agrees_with_the_kernel(self):
        _, status, out = self.probe_bytes()
        self.assertEqual(out.strip(), "answer=0" if status == 7 else "answer=1")
        self.assertIn(status, (7, None))


def lane_env(lanes_dir, lane, display, prefix):
    os.makedirs(os.path.join(lanes_dir, lane))
    with open(os.path.join(lanes_dir, lane, "env"), "w") as f:
        f.write("DISPLAY=:%s; WINEPREFIX=%s; export DISPLAY WINEPREFIX\n" % (display, prefix))


class WineRunLanes(unittest.TestCase):
    """wine-run.sh with a stand-in for Wine that prints its environment:
    what the program would be started with, and what the lanes' log says."""

    def make_lanes(self, lanes):
        for lane, display in (("1", "11"), ("2", "12"), ("10", "20")):
            lane_env(lanes, lane, display, "/lanes/%s/prefix" % lane)
        # Stand-ins for Wine (prints the environment it was given, records a
        # wineboot, ends with the status a case asks for) and for the
        # wineserver found on PATH (records what it was asked, and where).
        bin_dir = os.path.join(lanes, "bin")
        os.makedirs(bin_dir)
        calls = os.path.join(lanes, "calls")
        with open(os.path.join(lanes, "wine"), "w") as f:
            f.write('#!/bin/sh\nif [ "$1" = wineboot ]; then echo "wine wineboot $WINEPREFIX" >>%s; exit 0; fi\n'
                    'env\nexit ${FAKE_STATUS:-0}\n' % calls)
        with open(os.path.join(bin_dir, "wineserver"), "w") as f:
            f.write('#!/bin/sh\necho "wineserver $1 $WINEPREFIX" >>%s\n' % calls)
        for name in (os.path.join(lanes, "wine"), os.path.join(bin_dir, "wineserver")):
            os.chmod(name, 0o755)
        return calls

    def wrapper_in(self, lanes, extra):
        env = {"PATH": os.path.join(lanes, "bin") + os.pathsep + os.environ["PATH"],
               "AOBING_WINE": os.path.join(lanes, "wine"), "DISPLAY": ":99",
               "WINEPREFIX": "/shared/prefix", "AOBING_LANES_DIR": lanes}
        env.update(extra)
        out = subprocess.run(["sh", os.path.join(ROOT, "scripts", "wine-run.sh"),
                              "/build/bin/tests/test_x.exe"],
                             env=env, capture_output=True, text=True)
        seen = dict(line.split("=", 1) for line in out.stdout.splitlines() if "=" in line)
        return seen, out.returncode

    def run_wrapper(self, extra):
        with tempfile.TemporaryDirectory() as lanes:
            self.make_lanes(lanes)
            seen, _ = self.wrapper_in(lanes, extra)
            log_path = os.path.join(lanes, "log")
            log = []
            if os.path.exists(log_path):
                with open(log_path) as f:
                    log = f.read().split()
            return seen, log

    def test_each_test_runs_in_the_lane_it_was_given(self):
        cases = [
            ("lane 1", "id:1,slots:1", ":11", "/lanes/1/prefix"),
            ("lane 2", "id:2,slots:1", ":12", "/lanes/2/prefix"),
            ("a two-digit lane is not lane 1", "id:10,slots:1", ":20", "/lanes/10/prefix"),
        ]
        for name, given, display, prefix in cases:
            with self.subTest(name):
                seen, log = self.run_wrapper({"CTEST_RESOURCE_GROUP_0_LANES": given})
                self.assertEqual(seen.get("DISPLAY"), display)
                self.assertEqual(seen.get("WINEPREFIX"), prefix)
                self.assertEqual(seen.get("LC_ALL"), "zh_CN.UTF-8")
                self.assertEqual(log[0::3], [given.split(",")[0][3:]])
                self.assertEqual(log[2::3], ["test_x.exe"])

    def test_without_a_lane_the_shared_environment_stays(self):
        seen, log = self.run_wrapper({})
        self.assertEqual(seen.get("DISPLAY"), ":99")
        self.assertEqual(seen.get("WINEPREFIX"), "/shared/prefix")
        self.assertEqual(log, [])

    def test_a_lane_is_cleaned_after_a_test_that_failed_or_was_killed(self):
        restart = ["wineserver -k /lanes/1/prefix", "wineserver -p /lanes/1/prefix",
                   "wine wineboot /lanes/1/prefix"]
        # Tests one after another, each: lane, how it ends, and what the
        # lane's server was asked before it ran.
        cases = [
            ("first test of a run", "1", "passes", []),
            ("after a passed test", "1", "fails", []),
            ("after a failed test", "1", "killed", restart),
            ("after one killed at its time-out", "1", "passes", restart),
            ("a passed test leaves it clean again", "1", "passes", []),
            ("another lane's failure is not this lane's", "2", "fails", []),
            ("lane 1 untouched by it", "1", "passes", []),
        ]
        with tempfile.TemporaryDirectory() as lanes:
            calls = self.make_lanes(lanes)
            for name, lane, ending, expected in cases:
                with self.subTest(name):
                    if os.path.exists(calls):
                        os.remove(calls)
                    status = {"passes": "0", "fails": "1", "killed": "0"}[ending]
                    seen, code = self.wrapper_in(lanes, {"CTEST_RESOURCE_GROUP_0_LANES": "id:%s,slots:1" % lane,
                                                         "FAKE_STATUS": status})
                    made = []
                    if os.path.exists(calls):
                        with open(calls) as f:
                            made = f.read().splitlines()
                    self.assertEqual(made, expected)
                    self.assertEqual(seen.get("WINEPREFIX"), "/lanes/%s/prefix" % lane)
                    self.assertEqual(code, int(status))
                    if ending == "killed":
                        # Killed by ctest: the wrapper never saw the end.
                        open(os.path.join(lanes, lane, "unclean"), "w").close()


def bmp(width, height, rows, bits, top_down):
    """rows: top row first, each a list of (r, g, b)."""
    step = bits // 8
    stride = (width * step + 3) & ~3
    stored = rows if top_down else list(reversed(rows))
    body = b""
    for row in stored:
        line = b"".join(bytes((b, g, r)) + (b"\xff" if step == 4 else b"") for r, g, b in row)
        body += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0,
                       len(body), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(body), 0, 0, 54) + info + body


def png_pixels(data):
    """Decodes the converter's own PNG: 8-bit RGB, filter 0 on every row."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, size = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        assert struct.unpack_from(">I", data, pos + 8 + length)[0] == zlib.crc32(kind + body)
        if kind == b"IHDR":
            size = struct.unpack_from(">II", body)
            assert body[8:10] == b"\x08\x02"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height = size
    raw = zlib.decompress(idat)
    rows = []
    for y in range(height):
        line = raw[y * (1 + width * 3):(y + 1) * (1 + width * 3)]
        assert line[0] == 0
        rows.append([tuple(line[1 + x * 3:4 + x * 3]) for x in range(width)])
    return rows


class BmpToPng(unittest.TestCase):
    def test_pixels_come_through_in_place(self):
        # Three columns: 24-bit rows of 9 bytes need 3 bytes of padding.
        picture = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
                   [(10, 20, 30), (40, 50, 60), (70, 80, 90)]]
        cases = [
            ("32 bits, top-down, as the tests save them", 32, True),
            ("32 bits, bottom-up", 32, False),
            ("24 bits, bottom-up, padded rows", 24, False),
            ("24 bits, top-down, padded rows", 24, True),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, bits, top_down in cases:
                with self.subTest(name):
                    source, target = os.path.join(folder, "in.bmp"), os.path.join(folder, "out.png")
                    with open(source, "wb") as f:
                        f.write(bmp(3, 2, picture, bits, top_down))
                    bmp2png.write_png(target, *bmp2png.read_bmp(source))
                    with open(target, "rb") as f:
                        self.assertEqual(png_pixels(f.read()), picture)

    def test_what_it_cannot_convert_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "x.bmp")
            data = bytearray(bmp(1, 1, [[(1, 2, 3)]], 24, False))
            data[28] = 8  # 8 bits a pixel: a palette, which it does not read
            with open(path, "wb") as f:
                f.write(bytes(data))
            with self.assertRaises(ValueError):
                bmp2png.read_bmp(path)


if __name__ == "__main__":
    unittest.main(verbosity=2)
