#!/usr/bin/env python3
"""spa_tool.py -- turns a readable ship design (text) into a .SPA ship file and back.

Usage:
  spa_tool.py build DESIGN.txt OUT.spa     text -> ship file
  spa_tool.py text  SHIP.spa [OUT.txt]      ship file -> text (stdout without OUT)
  spa_tool.py all   DESIGN_DIR OUT_DIR      every DESIGN_DIR/*.txt -> OUT_DIR/<name>.spa

Text format: one field per line, "field value value ...", grouped in sections.
A section starts with a line naming it: "ship", "engine N", "tank N",
"part [N]" (without N: the next free part slot) or "weapon N". Field names are
those of the ship record; unlisted fields are 0. "#" starts a comment.
prt_descrip takes the rest of the line as its text. Numbers may be written as
bits:7fc00000 (eight hex digits) for exact 32-bit patterns (the text form of odd files uses it).
Type and direction codes may be given by name (see PART_NAMES, DIR_NAMES).

Conveniences when building (only where the field is left out, and not after
a line "exact", which the text form of a ship file starts with):
  tank: fuel_mass_max = density * (4/3 pi r^3 + pi r^2 len), fuel_mass_now = fuel_mass_max
  ship: total_mass_max = empty + payload + all tanks, payload_mass_now = payload_mass_max
"""
import math
import os
import struct
import sys

HEADER_BYTES = 5
RECORD_BYTES = 143136
VERSION = 2

# (name, section, kind, width) in record order; kind i = int32, f = float32,
# c = chars. Sections other than "ship" repeat per slot, field by field.
COUNTS = {"ship": 1, "engine": 20, "tank": 10, "part": 500, "weapon": 10}
FIELDS = [
    ("is_APL", "ship", "i", 1), ("pe_xyz", "ship", "f", 3),
    ("HUD_x1", "ship", "f", 1), ("HUD_x2", "ship", "f", 1), ("HUD_y1", "ship", "f", 1), ("HUD_y2", "ship", "f", 1),
    ("engn_type", "engine", "i", 1), ("engn_ISP", "engine", "f", 1), ("engn_thrust", "engine", "f", 1),
    ("engn_dir", "engine", "i", 1), ("engn_diruse", "engine", "f", 3), ("engn_xyz", "engine", "f", 3),
    ("fuel_type", "tank", "i", 1), ("fuel_density", "tank", "f", 1), ("fuel_len", "tank", "f", 1),
    ("fuel_rad", "tank", "f", 1), ("fuel_xyz", "tank", "f", 3), ("fuel_mass_max", "tank", "f", 1),
    ("fuel_mass_now", "tank", "f", 1),
    ("prt_type", "part", "i", 1), ("prt_xyz", "part", "f", 3), ("prt_dxyz", "part", "f", 3),
    ("prt_the", "part", "f", 1), ("prt_psi", "part", "f", 1), ("prt_phi", "part", "f", 1),
    ("prt_len", "part", "f", 1), ("prt_sep", "part", "f", 1), ("prt_rad", "part", "f", 1),
    ("prt_lr", "part", "f", 1), ("prt_tr", "part", "f", 1), ("prt_biorad", "part", "f", 1),
    ("prt_1", "part", "f", 1), ("prt_2", "part", "f", 1), ("prt_3", "part", "f", 1), ("prt_4", "part", "f", 1),
    ("prt_texture", "part", "i", 4), ("prt_tunnel", "part", "i", 1), ("prt_dock", "part", "i", 1),
    ("prt_endcap", "part", "i", 1), ("prt_clear", "part", "i", 1), ("prt_spokes", "part", "i", 1),
    ("prt_6", "part", "i", 1), ("prt_7", "part", "i", 1), ("prt_8", "part", "i", 1), ("prt_9", "part", "i", 1),
    ("prt_descrip", "part", "c", 150),
    ("wpn_type", "weapon", "i", 1), ("wpn_mass", "weapon", "f", 1), ("wpn_xyz", "weapon", "f", 3),
    ("wpn_the", "weapon", "f", 1), ("wpn_psi", "weapon", "f", 1), ("wpn_phi", "weapon", "f", 1),
    ("laser_range", "weapon", "f", 1), ("torp_accel_len", "weapon", "f", 1),
] + [("wpn_%d" % i, "weapon", "f", 1) for i in range(10)] + [
    ("torp_num", "ship", "i", 1),
] + [(n, "ship", "f", 1) for n in (
    "targ_Pdeg P_con targ_Qdeg Q_con targ_Rdeg R_con targ_vx vx_con minv_vx targ_vy vy_con minv_vy "
    "targ_vz vz_con minv_vz targ_vzME vz_conME eng_PQR_rat empty_mass_max payload_mass_max payload_mass_now "
    "total_mass_max total_mass_now Jxx_unitmass Jyy_unitmass Jzz_unitmass integrity size_x size_y size_z "
    "size_tot HUD_ctr_x HUD_del_x HUD_ctr_y HUD_del_y").split()]

PART_NAMES = {"single_girder": 1, "full_girder": 2, "octo_body": 3, "cylinder": 4, "taper_cylinder": 5,
              "semi_sphere": 6, "bridge": 7, "wing": 8, "biodome": 9, "spokes": 10}
DIR_NAMES = {"trio_for_low_lft": 0, "trio_for_low_rgt": 1, "trio_for_upp_lft": 2, "trio_for_upp_rgt": 3,
             "trio_aft_low_lft": 4, "trio_aft_low_rgt": 5, "trio_aft_upp_lft": 6, "trio_aft_upp_rgt": 7,
             "thruster_up": 8, "thruster_down": 9, "thruster_left": 10, "thruster_right": 11,
             "thruster_fore": 12, "thruster_aft": 13, "main_forwards": 14, "main_reverse": 15}
ENGINE_NAMES = {"none": 0, "solid_rocket": 1, "lox_lh2": 2, "nuclear_thermal": 3, "nuclear_water": 4,
                "gas_core": 5, "orion": 6, "resistojet": 7, "arcjet": 8, "plasma": 9, "ion": 10,
                "field_emission": 11, "magnetoplasma": 12}
WEAPON_NAMES = {"none": 0, "laser": 1, "torpedo": 2}
NAMED = {"prt_type": PART_NAMES, "engn_dir": DIR_NAMES, "engn_type": ENGINE_NAMES, "fuel_type": ENGINE_NAMES,
         "wpn_type": WEAPON_NAMES}


def layout():
    """name -> (offset, section, kind, width)"""
    out, off = {}, HEADER_BYTES
    for name, sec, kind, width in FIELDS:
        out[name] = (off, sec, kind, width)
        off += (1 if kind == "c" else 4) * width * COUNTS[sec]
    assert off == HEADER_BYTES + RECORD_BYTES, off
    return out


LAYOUT = layout()
FIELD_SECTION = {n: s for n, s, _, _ in FIELDS}


def slot_offset(name, slot, k=0):
    off, sec, kind, width = LAYOUT[name]
    size = 1 if kind == "c" else 4
    return off + (slot * width + k) * size


def fmt_float(bits):
    v = struct.unpack("<f", struct.pack("<I", bits))[0]
    if math.isfinite(v):
        for p in range(1, 10):
            s = "%.*g" % (p, v)
            if struct.unpack("<I", struct.pack("<f", float(s)))[0] == bits:
                s = repr(float(s))
                return s[:-2] if s.endswith(".0") else s
    return "bits:%08x" % bits


def parse_float(tok):
    if tok.startswith("bits:"):
        return struct.unpack("<f", struct.pack("<I", int(tok[5:], 16)))[0]
    return float(tok)


def parse_int(name, tok):
    if name in NAMED and tok in NAMED[name]:
        return NAMED[name][tok]
    if tok.startswith("bits:"):
        return struct.unpack("<i", struct.pack("<I", int(tok[5:], 16)))[0]
    return int(tok)


class DesignError(Exception):
    pass


# Codes the game refuses when it loads a ship (it flies the default design
# instead): a design that holds one is never built.
GAME_RANGES = {"engn_type": (0, 12), "fuel_type": (0, 12), "engn_dir": (0, 15)}


def build(text, where="design"):
    rec = bytearray(HEADER_BYTES + RECORD_BYTES)
    rec[0:1] = b"i"
    rec[1:5] = struct.pack("<i", VERSION)
    given = set()
    section, slot, next_part = "ship", 0, 0
    exact = False
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        head, _, rest = line.partition(" ")
        rest = rest.strip()
        if head == "exact":
            exact = True
            continue
        if head == "prt_descrip":
            if section != "part":
                raise DesignError("%s:%d: prt_descrip outside a part" % (where, lineno))
            data = rest.encode("latin-1")
            if len(data) > 149:
                raise DesignError("%s:%d: description longer than 149 characters" % (where, lineno))
            o = slot_offset("prt_descrip", slot)
            rec[o:o + 150] = data + bytes(150 - len(data))
            continue
        if head == "prt_descrip_hex":
            data = bytes.fromhex(rest)
            if len(data) != 150:
                raise DesignError("%s:%d: prt_descrip_hex needs 150 bytes" % (where, lineno))
            o = slot_offset("prt_descrip", slot)
            rec[o:o + 150] = data
            continue
        words = rest.split("#")[0].split()
        if head in COUNTS:
            section = head
            if head == "ship":
                slot = 0
            elif words:
                slot = int(words[0])
            elif head == "part":
                slot = next_part
            else:
                raise DesignError("%s:%d: %s needs a slot number" % (where, lineno, head))
            if not 0 <= slot < COUNTS[head]:
                raise DesignError("%s:%d: %s slot %d out of range" % (where, lineno, head, slot))
            if head == "part":
                next_part = max(next_part, slot + 1)
            continue
        if head not in LAYOUT:
            raise DesignError("%s:%d: unknown field %s" % (where, lineno, head))
        off, sec, kind, width = LAYOUT[head]
        if sec != section:
            raise DesignError("%s:%d: %s belongs in a %s section" % (where, lineno, head, sec))
        if len(words) != width:
            raise DesignError("%s:%d: %s takes %d values" % (where, lineno, head, width))
        for k, tok in enumerate(words):
            o = slot_offset(head, slot, k)
            if kind == "i":
                v = parse_int(head, tok)
                lo, hi = GAME_RANGES.get(head, (-2 ** 31, 2 ** 31 - 1))
                if not lo <= v <= hi:
                    raise DesignError("%s:%d: %s %d is outside %d..%d; the game would refuse this ship"
                                      % (where, lineno, head, v, lo, hi))
                rec[o:o + 4] = struct.pack("<i", v)
            else:
                rec[o:o + 4] = struct.pack("<f", parse_float(tok))
        given.add((head, slot))
    if not exact:
        fill_in(rec, given)
    return bytes(rec)


def getf(rec, name, slot=0, k=0):
    o = slot_offset(name, slot, k)
    return struct.unpack("<f", rec[o:o + 4])[0]


def geti(rec, name, slot=0):
    o = slot_offset(name, slot)
    return struct.unpack("<i", rec[o:o + 4])[0]


def putf(rec, name, slot, v):
    o = slot_offset(name, slot)
    rec[o:o + 4] = struct.pack("<f", v)


def fill_in(rec, given):
    tanks = 0.0
    for t in range(COUNTS["tank"]):
        if geti(rec, "fuel_type", t) == 0:
            continue
        if ("fuel_mass_max", t) not in given:
            r, ln = getf(rec, "fuel_rad", t), getf(rec, "fuel_len", t)
            putf(rec, "fuel_mass_max", t, getf(rec, "fuel_density", t) * (4.0 / 3.0 * math.pi * r ** 3 + math.pi * r * r * ln))
        if ("fuel_mass_now", t) not in given:
            putf(rec, "fuel_mass_now", t, getf(rec, "fuel_mass_max", t))
        tanks += getf(rec, "fuel_mass_max", t)
    if ("payload_mass_now", 0) not in given:
        putf(rec, "payload_mass_now", 0, getf(rec, "payload_mass_max"))
    if ("total_mass_max", 0) not in given:
        putf(rec, "total_mass_max", 0, getf(rec, "empty_mass_max") + getf(rec, "payload_mass_max") + tanks)


def read_spa(data):
    """Bytes of a ship file -> little-endian canonical bytes (header 'i')."""
    if len(data) < HEADER_BYTES + RECORD_BYTES or data[0:1] not in (b"i", b"a"):
        raise DesignError("not a ship file (%d bytes)" % len(data))
    order = "<" if data[0:1] == b"i" else ">"
    if struct.unpack(order + "i", data[1:5])[0] != VERSION:
        raise DesignError("ship file of another version")
    body = bytearray(data[HEADER_BYTES:HEADER_BYTES + RECORD_BYTES])
    is_apl = struct.unpack("<i", body[0:4])[0]
    if is_apl not in (0, 2):
        for i in range(0, RECORD_BYTES, 4):
            body[i:i + 4] = body[i:i + 4][::-1]
    return b"i" + struct.pack("<i", VERSION) + bytes(body)


def to_text(rec, title="ship design"):
    out = ["# %s" % title, "exact  # every field as stored; nothing is filled in"]
    rev_names = {f: {v: k for k, v in names.items()} for f, names in NAMED.items()}

    def emit_fields(sec, slot):
        lines = []
        for name, fsec, kind, width in FIELDS:
            if fsec != sec:
                continue
            if kind == "c":
                o = slot_offset(name, slot)
                raw = rec[o:o + 150]
                end = raw.find(b"\0")
                text = raw[:end] if end >= 0 else raw
                if end >= 0 and not any(raw[end:]) and all(32 <= b < 127 for b in text) and text == text.strip():
                    if text:
                        lines.append("prt_descrip %s" % text.decode("latin-1"))
                else:
                    lines.append("prt_descrip_hex %s" % raw.hex())
                continue
            vals = []
            for k in range(width):
                o = slot_offset(name, slot, k)
                bits = struct.unpack("<I", rec[o:o + 4])[0]
                vals.append(bits)
            if not any(vals):
                continue
            if kind == "i":
                toks = [str(struct.unpack("<i", struct.pack("<I", b))[0]) for b in vals]
                if width == 1 and name in rev_names and int(toks[0]) in rev_names[name]:
                    toks = [rev_names[name][int(toks[0])]]
            else:
                toks = [fmt_float(b) for b in vals]
            lines.append("%s %s" % (name, " ".join(toks)))
        return lines

    out.append("ship")
    out += ["  " + l for l in emit_fields("ship", 0)]
    for sec in ("engine", "tank", "part", "weapon"):
        for slot in range(COUNTS[sec]):
            lines = emit_fields(sec, slot)
            if lines:
                out.append("%s %d" % (sec, slot))
                out += ["  " + l for l in lines]
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) >= 3 and argv[0] == "build":
        with open(argv[1], encoding="latin-1") as f:
            data = build(f.read(), argv[1])
        with open(argv[2], "wb") as f:
            f.write(data)
        return 0
    if len(argv) >= 2 and argv[0] == "text":
        with open(argv[1], "rb") as f:
            rec = read_spa(f.read())
        text = to_text(rec, "from %s" % os.path.basename(argv[1]))
        if len(argv) >= 3:
            with open(argv[2], "w", encoding="latin-1") as f:
                f.write(text)
        else:
            sys.stdout.write(text)
        return 0
    if len(argv) >= 3 and argv[0] == "all":
        for name in sorted(os.listdir(argv[1])):
            if name.endswith(".txt"):
                with open(os.path.join(argv[1], name), encoding="latin-1") as f:
                    data = build(f.read(), name)
                with open(os.path.join(argv[2], name[:-4] + ".spa"), "wb") as f:
                    f.write(data)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except DesignError as e:
        sys.stderr.write("spa_tool: %s\n" % e)
        sys.exit(1)
