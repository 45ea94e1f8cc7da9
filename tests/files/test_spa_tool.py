#!/usr/bin/env python3
"""test_spa_tool.py -- the design tool: every shipped design is up to date with its text, and any ship file
survives the trip to text and back byte for byte (also one written most-significant-byte first)."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import spa_tool  # noqa: E402

DESIGNS = os.path.join(ROOT, "tools", "designs")
SHIPS = os.path.join(ROOT, "Orbrix Resources", "spaceships")


def designs():
    return sorted(n[:-4] for n in os.listdir(DESIGNS) if n.endswith(".txt"))


class SpaTool(unittest.TestCase):
    def test_shipped_files_match_their_text(self):
        names = designs()
        for required in ("hornet", "agamemnon", "default"):
            self.assertIn(required, names)
        self.assertGreaterEqual(len(names), 6)
        for name in names:
            with open(os.path.join(DESIGNS, name + ".txt"), encoding="latin-1") as f:
                built = spa_tool.build(f.read(), name)
            with open(os.path.join(SHIPS, name + ".spa"), "rb") as f:
                self.assertEqual(built, f.read(), "%s.spa is stale: run tools/spa_tool.py all" % name)
            self.assertEqual(len(built), 143141)

    def test_text_round_trip_is_exact(self):
        for name in designs():
            with open(os.path.join(SHIPS, name + ".spa"), "rb") as f:
                data = f.read()
            text = spa_tool.to_text(spa_tool.read_spa(data))
            self.assertEqual(spa_tool.build(text), data, name)

    def test_odd_bytes_survive(self):
        with open(os.path.join(SHIPS, "hornet.spa"), "rb") as f:
            rec = bytearray(f.read())
        # a NaN, a negative zero, a description with bytes after its end
        rec[spa_tool.slot_offset("prt_lr", 7):spa_tool.slot_offset("prt_lr", 7) + 4] = struct.pack("<I", 0x7FC00001)
        rec[spa_tool.slot_offset("wpn_9", 3):spa_tool.slot_offset("wpn_9", 3) + 4] = struct.pack("<I", 0x80000000)
        o = spa_tool.slot_offset("prt_descrip", 499)
        rec[o:o + 150] = b"abc\0xyz" + bytes(143)
        self.assertEqual(spa_tool.build(spa_tool.to_text(bytes(rec))), bytes(rec))

    def test_codes_the_game_refuses_are_not_built(self):
        base = "engine 0\n  engn_type 1\n  engn_dir 14\ntank 0\n  fuel_type 1\n"
        spa_tool.build(base)
        for bad in ("engine 2\n  engn_type 13\n", "engine 1\n  engn_dir -1\n", "tank 4\n  fuel_type 99\n"):
            with self.assertRaises(spa_tool.DesignError) as e:
                spa_tool.build(base + bad, "bad")
            self.assertIn("the game would refuse this ship", str(e.exception))
            self.assertIn("bad:", str(e.exception))

    def test_big_endian_file_reads_as_little_endian(self):
        with open(os.path.join(SHIPS, "default.spa"), "rb") as f:
            little = f.read()
        body = bytearray(little[5:])
        body[0:4] = struct.pack("<i", 1)  # is_APL of the other machine
        for i in range(0, len(body), 4):
            body[i:i + 4] = body[i:i + 4][::-1]
        big = b"a" + struct.pack(">i", 2) + bytes(body)
        back = spa_tool.read_spa(big)
        self.assertEqual(back[5:9], struct.pack("<i", 1))
        self.assertEqual(back[9:], little[9:])

    def test_command_line_both_ways(self):
        with tempfile.TemporaryDirectory() as tmp:
            txt, spa = os.path.join(tmp, "h.txt"), os.path.join(tmp, "h.spa")
            tool = os.path.join(ROOT, "tools", "spa_tool.py")
            subprocess.run([sys.executable, tool, "text", os.path.join(SHIPS, "hornet.spa"), txt], check=True)
            subprocess.run([sys.executable, tool, "build", txt, spa], check=True)
            with open(spa, "rb") as a, open(os.path.join(SHIPS, "hornet.spa"), "rb") as b:
                self.assertEqual(a.read(), b.read())
            with open(txt, "a") as f:
                f.write("part 3\n  prt_bogus 1\n")
            r = subprocess.run([sys.executable, tool, "build", txt, spa], capture_output=True, text=True)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("unknown field prt_bogus", r.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
