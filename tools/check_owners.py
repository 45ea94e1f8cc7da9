#!/usr/bin/env python3
"""check_owners.py -- fails when a field of a shared record is written from two folders.

Each field of the game's shared records (mnw, set, ren, net, atm, cpl, con,
reg, flt, veh) has one owning folder that writes it; other folders read it or
ask the owner through a function of the owner's. A field written from two
folders makes a reader hunt for who changed it, and lets one side undo the
other's rule.

A write is an assignment (plain or compound), an increment or decrement, a
string or memory copy into the field, or the field's address handed to a
function (a widget such as BTN_bool(..., &mnw.sound_on, ...) writes through it).
The preference code in core/io_prf*.cpp is the records' stored form, not an
owner: its binding tables hand out every stored field's address, and reading a
file back holds what it brought to the ranges the game can use (and starts the
display at the mode the file asks for, which the preference tests check).
Writes through a reference to a whole record (flt_struct& f = flt[s]) are not
seen: the check names the fields, and such a reference names none.

    python3 tools/check_owners.py          short table of the fields with two writers
    python3 tools/check_owners.py --all    every field and the folders that write it
    python3 tools/check_owners.py -v       every offending line as well
"""
import collections
import os
import re
import sys

from source_scan import sources

# sim/ and region/ share a layer but own different things, so they count apart.
FOLDERS = ["core", "platform", "sim", "region", "render", "ui", "devices", "app"]
RECORDS = ["mnw", "set", "ren", "net", "atm", "cpl", "con", "reg", "flt", "veh"]
# The stored form: tables binding every field to its name in the preference
# files and the checks on what a file brought back; the file code writes every
# stored field of every owner, so counting it would make every field shared.
STORED_FORM = re.compile(r"^core/io_prf[^/]*\.cpp$")
# The flight recorder puts back the state a step reads as it was at a recorded
# time (the keys, the pause, the clocks of the driver among it): like the
# stored form it copies fields it does not own, and makes no rule of them.
RESTORES_STATE = re.compile(r"^sim/replay\.cpp$")

# A record name that is not itself a member or a qualified name (x.set, a::reg).
_REC = r"(?<![\w.:>])(%s)\b" % "|".join(RECORDS)
_IDX = r"(?:\s*\[[^\]]*\])*"
# flt[0].sys_failed: the record's own index is skipped, the field is the name.
_FLD = _IDX + r"\s*(?:\.|->)\s*(\w+)" + _IDX
_SUB = r"(?:\s*\.\s*\w+" + _IDX + r")*"
ASSIGN = re.compile(_REC + _FLD + _SUB + r"\s*(?:[-+*/%&|^]|<<|>>)?=(?!=)")
STEP_AFTER = re.compile(_REC + _FLD + _SUB + r"\s*(?:\+\+|--)")
STEP_BEFORE = re.compile(r"(?:\+\+|--)\s*" + _REC + _FLD)
COPY = re.compile(r"\b(?:std::)?(?:strcpy|strncpy|strcat|strncat|snprintf|sprintf|memset|memcpy|memmove"
                  r"|cut_copy|copy_cstr|str_copy|fill|fill_n)\s*\(\s*&?\s*" + _REC + _FLD)
# A unary &: after an opening bracket, a comma, an operator that takes a value,
# or `return`; never the second half of && or a bitwise and.
ADDRESS = re.compile(r"(?:^|[(,={?:]|\breturn)\s*&\s*" + _REC + _FLD)


def writers(root):
    """{(record, field): {folder: [(path, line), ...]}} for every write found."""
    found = collections.defaultdict(lambda: collections.defaultdict(list))
    for folder in FOLDERS:
        for rel, _, text in sources(root, folder):
            if STORED_FORM.match(rel) or RESTORES_STATE.match(rel):
                continue
            patterns = [ASSIGN, STEP_AFTER, STEP_BEFORE, COPY, ADDRESS]
            for lineno, line in enumerate(text.split("\n"), 1):
                keys = {m.group(1, 2) for p in patterns for m in p.finditer(line)}
                for key in sorted(keys):
                    found[key][folder].append((rel, lineno))
    return found


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = writers(root)
    shared = {k: v for k, v in found.items() if len(v) > 1}
    shown = found if "--all" in argv else shared
    for rec, field in sorted(shown):
        by = found[(rec, field)]
        print("%-28s %s" % ("%s.%s" % (rec, field), ", ".join("%s(%d)" % (f, len(v)) for f, v in by.items())))
        if "-v" in argv and (rec, field) in shared:
            for folder, where in by.items():
                for path, lineno in where:
                    print("    %s:%d" % (path, lineno))
    if shared:
        print("check_owners: %d of %d fields are written from more than one folder; "
              "give each one owner and let the others call it" % (len(shared), len(found)))
        return 1
    print("check_owners: %d fields, each written from one folder" % len(found))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
