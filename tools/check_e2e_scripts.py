#!/usr/bin/env python3
"""check_e2e_scripts.py -- the end-to-end scripts drive the game one way and never wait on the wall clock.

Fails (exit 1, one line per finding) when a script in tests/e2e imports
another script of that folder instead of the shared module orbrix_e2e, or
sleeps a fixed second or more (time.sleep(2.0), game.wait(1.5)): a check
waits for what the game logs or shows. Polling a little at a time inside a
wait loop (time.sleep(0.2)) is fine.
"""
import ast
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "tests", "e2e")
MODULE = "orbrix_e2e"
LONGEST_POLL_S = 1.0


def findings(path, scripts):
    with open(path, encoding="utf-8") as fh:
        tree = ast.parse(fh.read(), path)
    name = os.path.basename(path)
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            mods = [a.name for a in node.names]
        elif isinstance(node, ast.ImportFrom):
            mods = [node.module or ""]
        else:
            mods = []
        for m in mods:
            if m in scripts and m != MODULE:
                yield "%s:%d imports the script %s; shared helpers belong in %s.py" % (name, node.lineno, m, MODULE)
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute) and node.args:
            fixed = node.args[0]
            called = node.func.attr
            if called in ("sleep", "wait") and isinstance(fixed, ast.Constant) and \
                    isinstance(fixed.value, (int, float)) and fixed.value >= LONGEST_POLL_S:
                yield "%s:%d waits a fixed %s s; wait for what the game logs or shows" % (name, node.lineno,
                                                                                        fixed.value)


def main():
    files = sorted(f for f in os.listdir(E2E) if f.endswith(".py"))
    scripts = {f[:-3] for f in files}
    bad = []
    for f in files:
        if f == MODULE + ".py" or not f.startswith("test_"):
            continue
        bad += list(findings(os.path.join(E2E, f), scripts))
    for line in bad:
        print(line)
    print("check_e2e_scripts: %d script(s), %d finding(s)" % (sum(1 for f in files if f.startswith("test_")),
                                                               len(bad)))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
