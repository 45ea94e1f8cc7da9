#!/usr/bin/env python3
"""bench_idle_cpu.py -- processor time of the real game while it rests: flying, paused, a window in front.

Not a test (ctest runs only test_*.py): it prints figures. For each state the
game's own CPU time (user + system, all its threads) is read from /proc over
SECONDS of wall time (default 10) and given as a share of one core.

    ORBRIX_EXE=build/orbrix DISPLAY=:NN python3 bench_idle_cpu.py [SECONDS]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, menu_bar, require_display  # noqa: E402
from orbrix_e2e import item_y  # noqa: E402


def cpu_seconds(pid):
    total = 0.0
    tick = os.sysconf("SC_CLK_TCK")
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; after the ")" they are 12 and 13.
    total += (int(fields[11]) + int(fields[12])) / tick
    return total


def share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.time()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.time()
    return (c1 - c0) / (t1 - t0)


def main():
    require_display()
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    with open("/proc/loadavg") as f:
        print("load average before:", f.read().split()[:3])
    with OrbrixGame() as game:
        game.wait_for_log("OpenGL Situation:")
        time.sleep(4.0)
        pid = game.proc.pid
        print("flying (default region)     %5.1f %% of one core" % (100 * share(pid, seconds)))
        game.key("p")
        time.sleep(1.0)
        print("paused                      %5.1f %% of one core" % (100 * share(pid, seconds)))
        game.key("p")
        time.sleep(1.0)
        # Ships and regions -> Ship editor, as a player opens it.
        x1, x2, _, items = menu_bar(game)[1]
        game.click_logical((x1 + x2) / 2, 759)
        time.sleep(1.2)
        k = next(i for i, (c, _) in enumerate(items) if c == 301)
        game.click_logical(x1 + 30, item_y(k, items))
        game.move(5, 5)
        time.sleep(2.0)
        print("ship editor in front        %5.1f %% of one core" % (100 * share(pid, seconds)))
        game.close()
    with open("/proc/loadavg") as f:
        print("load average after:", f.read().split()[:3])


if __name__ == "__main__":
    main()
