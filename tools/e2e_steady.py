#!/usr/bin/env python3
"""e2e_steady.py -- run the end-to-end tests again and again on a loaded machine, and list every failure.

A check that passes by luck fails now and then on a busy machine; this runs
the set (or one script) N times through ctest while a CPU hog keeps cores
busy, and prints each failure with the lines that say why.

    python3 tools/e2e_steady.py                      # the whole e2e set 5 times, one core hogged
    python3 tools/e2e_steady.py -n 3 -R readme_fight # one script 3 times
    python3 tools/e2e_steady.py --hogs 0 -j 1        # unloaded, one script at a time

Options: -n rounds (5), -R a ctest name pattern within the e2e label
(default: every e2e test), -j parallel tests (2, as the test command runs
them), --hogs busy processes beside the tests (1), --build the configured
build folder (build-test). Each round's full ctest log is kept in
BUILD/e2e-steady/<run>/round-N.log. Exits 1 when any round had a failure.
"""
import argparse
import collections
import os
import re
import signal
import subprocess
import sys
import time

# What a failing script prints to say why: its failed checks, unittest's
# failures and errors, the exception that ended it, ctest's timeout.
WHY = re.compile(r"^(FAIL .*|FAIL: .*|ERROR: .*|\w*(Error|Exception|Timeout)\b.*|.*\*\*\*Timeout.*)$")
STATUS = re.compile(r"^\s*\d+/\d+ Test +#\d+: (\S+) \.*\s*(?:\*\*\*)?(\w+)")
START = re.compile(r"^\s+Start +\d+: ")


def start_hogs(n):
    """n processes that keep a core busy each (a plain Python spin)."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(n)]


def stop_hogs(hogs):
    for p in hogs:
        p.terminate()
    for p in hogs:
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()


def failures_in(log_text):
    """{test name: [why lines]} for each test that ctest's console log says
    failed: its status line, then (with --output-on-failure) its output up
    to the next test's line."""
    out = {}
    name = None
    for ln in log_text.splitlines():
        m = STATUS.match(ln)
        if m:
            name = None if m.group(2) == "Passed" else m.group(1)
            if name:
                out[name] = ["ctest: " + m.group(2)]
            continue
        if START.match(ln) or ln.startswith(("Label Time Summary", "The following tests")) or \
                re.match(r"^\d+% tests passed", ln):
            name = None
            continue
        if name and WHY.match(ln.strip()):
            out[name].append(ln.strip())
    return out


def one_round(build, pattern, jobs, log_path):
    cmd = ["ctest", "--test-dir", build, "-L", "e2e", "-j", str(jobs), "--output-on-failure",
           "--output-log", log_path]
    if pattern:
        cmd += ["-R", pattern]
    t0 = time.time()
    r = subprocess.run(cmd, capture_output=True, text=True)
    took = time.time() - t0
    ran = len(re.findall(r"^\s*\d+/\d+ Test +#\d+: ", r.stdout, re.M))
    try:
        with open(log_path, errors="replace") as fh:
            text = fh.read()
    except OSError:
        text = r.stdout
    fails = failures_in(text)
    # A test ctest lists as failed with no block of its own (killed, timed out).
    listed = re.findall(r"^\s*\d+ - (\S+) \((Failed|Timeout|SEGFAULT|Exception|Not Run)\)", r.stdout, re.M)
    for name, how in listed:
        fails.setdefault(name, ["ctest: " + how])
    return ran, took, fails


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("-n", "--rounds", type=int, default=5)
    ap.add_argument("-R", "--pattern", default="")
    ap.add_argument("-j", "--jobs", type=int, default=2)
    ap.add_argument("--hogs", type=int, default=1)
    ap.add_argument("--build", default="build-test")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.build, "CTestTestfile.cmake")):
        sys.exit("%s is not a configured build folder (see README: the test command)" % args.build)
    # A folder per run: two runs side by side must not write one log.
    logs = os.path.join(args.build, "e2e-steady", time.strftime("%Y%m%d-%H%M%S-") + str(os.getpid()))
    os.makedirs(logs, exist_ok=True)
    # Ended by a signal, the run still takes its hogs down (via the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    hogs = start_hogs(args.hogs)
    tally = collections.Counter()
    bad_rounds = 0
    try:
        for k in range(1, args.rounds + 1):
            load = os.getloadavg()[0]
            ran, took, fails = one_round(args.build, args.pattern, args.jobs,
                                         os.path.abspath(os.path.join(logs, "round-%d.log" % k)))
            print("round %d: %d tests in %.0f s (load %.1f at the start, %d hog(s)): %s"
                  % (k, ran, took, load, args.hogs, "%d failed" % len(fails) if fails else "all passed"), flush=True)
            for name, why in sorted(fails.items()):
                tally[name] += 1
                print("  %s" % name)
                for line in why[:8]:
                    print("      " + line)
            bad_rounds += bool(fails)
    finally:
        stop_hogs(hogs)
    print("%d of %d rounds had failures%s" % (bad_rounds, args.rounds, ":" if tally else ""))
    for name, n in tally.most_common():
        print("  %-36s failed %d time(s)" % (name, n))
    sys.exit(1 if bad_rounds else 0)


if __name__ == "__main__":
    main()
