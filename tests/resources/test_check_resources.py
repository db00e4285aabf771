#!/usr/bin/env python3
"""The resource check against a built aobing.exe, and against copies of it
with one field changed: a check that passed them all would be worth nothing.

Usage: test_check_resources.py EXE VERSION
"""
import importlib.util
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_module_file = importlib.util.spec_from_file_location(
    "check_resources", os.path.join(HERE, "..", "..", "scripts", "check-resources.py"))
check_resources = importlib.util.module_from_spec(_module_file)
_module_file.loader.exec_module(check_resources)

EXE = VERSION = None


def utf16(text):
    return text.encode("utf-16-le")


class ResourceCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(EXE, "rb") as f:
            cls.pe = f.read()
        cls.found = check_resources.resources(cls.pe)

    def block(self, type_id):
        keys = [k for k in self.found if k[0] == type_id]
        self.assertEqual(len(keys), 1, "one resource of type %d" % type_id)
        return self.found[keys[0]]

    def replaced(self, type_id, old, new, times=1):
        """The image with the first old turned into new inside one resource,
        where old occurs the given number of times."""
        self.assertEqual(len(old), len(new), "a change keeps the resource's size")
        offset, size = self.block(type_id)
        data = self.pe[offset:offset + size]
        self.assertEqual(data.count(old), times, "%r in resource type %d" % (old, type_id))
        at = offset + data.index(old)
        return self.pe[:at] + new + self.pe[at + len(old):]

    def fixed_numbers_replaced(self, index, value):
        offset, size = self.block(check_resources.RT_VERSION)
        data = self.pe[offset:offset + size]
        fixed = data.index(struct.pack("<I", 0xFEEF04BD))
        at = offset + fixed + 8 + 4 * index
        return self.pe[:at] + struct.pack("<I", value) + self.pe[at + 4:]

    def test_the_built_program_passes(self):
        self.assertEqual(check_resources.check(self.pe, VERSION), [])

    def test_the_version_of_another_project_fails(self):
        problems = check_resources.check(self.pe, VERSION + ".1")
        self.assertTrue(any("FileVersion" in p for p in problems), problems)
        self.assertTrue(any("ProductVersion" in p for p in problems), problems)
        self.assertTrue(any("fixed file version" in p for p in problems), problems)

    def test_each_wrong_field_is_named(self):
        m, v = check_resources.RT_MANIFEST, check_resources.RT_VERSION
        cases = [
            ("execution level", self.replaced(m, b'"asInvoker"', b'"asInvokeR"'),
             "requestedExecutionLevel level"),
            ("uiAccess", self.replaced(m, b'uiAccess="false"', b'uiAccess="true" '),
             "uiAccess"),
            ("Windows 8.1 missing", self.replaced(m, b"1f676c76", b"1f676c77"),
             "Windows 8.1"),
            ("DPI awareness", self.replaced(m, b"<!-- Windows 10 and 11 -->",
                                            b"<dpiAware>true</dpiAware> "), "dpiAware"),
            ("broken XML", self.replaced(m, b"</trustInfo>", b"</trustInfx>"), "XML"),
            # The description comes first of the two texts that the title fills.
            ("description", self.replaced(v, utf16("冰脚本"), utf16("冰脚木"), times=2),
             "FileDescription is"),
            ("internal name", self.replaced(v, utf16("aobing\0"), utf16("aobinG\0")), "InternalName"),
            ("original file name", self.replaced(v, utf16("aobing.exe"), utf16("aobing.exf")),
             "OriginalFilename"),
            ("product name key", self.replaced(v, utf16("ProductName"), utf16("ProductNamf")),
             "ProductName missing"),
            ("string table language", self.replaced(v, utf16("080403A8"), utf16("080404B0")),
             "080403A8"),
            ("translation code page", self.replaced(v, struct.pack("<HH", 0x0804, 936),
                                                    struct.pack("<HH", 0x0804, 1252)), "Translation"),
            ("fixed file version", self.fixed_numbers_replaced(1, 0x00010000), "fixed file version"),
            ("fixed product version", self.fixed_numbers_replaced(2, 0x00020000), "fixed product version"),
        ]
        for name, pe, field in cases:
            with self.subTest(name):
                problems = check_resources.check(pe, VERSION)
                self.assertTrue(any(field in p for p in problems), problems)

    def test_an_image_without_resources_or_cut_short_fails(self):
        self.assertTrue(check_resources.check(self.pe[:1024], VERSION))
        self.assertTrue(check_resources.check(b"MZ" + bytes(100), VERSION))


if __name__ == "__main__":
    EXE, VERSION = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
