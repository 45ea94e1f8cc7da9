#!/usr/bin/env python3
"""test_device_failures.py -- a device that fails never ends the flight.

1. The movie folder is a full 2 MB disk (a tmpfs the test mounts over
   Output/movies): a take fills it, stops with one warning naming the file
   and the cause, and Control+space under that warning starts nothing.
   With the disk filled to the last byte the next take fails at its start.
   The game still runs 10 s after each failure, no take is left that
   ffprobe cannot read, and a quit afterwards writes the preferences.
   (Without the right to mount, a 2 MB file-size limit stands in for the
   full disk: writes past it fail the same way, with "file too large".)
2. The movie folder cannot be written (the game runs as nobody, the folder
   is read-only): the same, with the folder named as the cause.
3. ORBRIX_VIRTUAL_STICK names a pipe: the game starts as fast as ever,
   says once in Error.out that the file is not a regular one, and flies.

Screenshots of the warnings are kept under $ORBRIX_ARTIFACTS/device_failures.
"""
import glob
import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, require_display, check, finish, wait_for, WIN_ALERT, WIN_FLIGHT  # noqa: E402
from orbrix_e2e import toggle_take  # noqa: E402

ART = os.path.join(os.environ.get("ORBRIX_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts")),
                   "device_failures")
STARTED = "lowest free text index="      # the last line of a finished start-up
DISK_BYTES = 2 * 1024 * 1024
MOVIES = ("Output", "movies")


def movie_warnings(game):
    """The movie warnings in Error.out: their first lines."""
    return [l for l in game.error_log().splitlines()
            if l.startswith(("Recording stopped", "The movie could not be", "A frame could not be compressed"))]


def playable(path):
    """ffprobe reads the file and finds at least one whole frame."""
    r = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                        "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", path],
                       capture_output=True, text=True, timeout=60)
    try:
        return r.returncode == 0 and int(r.stdout.strip() or "0") > 0
    except ValueError:
        return False


def no_broken_takes(folder, what):
    takes = sorted(glob.glob(os.path.join(folder, "*.smo")))
    bad = [os.path.basename(t) for t in takes if not playable(t)]
    check(not bad, "%s: no take left that does not play (%s; broken: %s)"
          % (what, ", ".join(os.path.basename(t) for t in takes) or "none", ", ".join(bad) or "none"))


def fail_a_take(game, tag, cause, count):
    """Start a take and wait for its warning; returns the warning's time."""
    toggle_take(game)
    got = wait_for(lambda: len(movie_warnings(game)) >= count, 150)
    check(got, "%s: the take stops with a warning" % tag)
    failed_at = time.time()
    if not got:
        return failed_at
    game.wait_top_window(WIN_ALERT, 30)
    game.screenshot(os.path.join(ART, "%s_warning.png" % tag))
    lines = game.error_log().splitlines()
    first = movie_warnings(game)[count - 1]
    at = lines.index(first)
    check(cause in first, "%s: the warning says the cause in words (%r)" % (tag, first))
    named = lines[at + 1] if at + 1 < len(lines) else ""
    check(named.endswith("take-%d.smo" % count) and "Output/movies/" in named,
          "%s: the warning names the file (%r)" % (tag, named))
    return failed_at


def flies_on(game, tag, failed_at, count):
    """Under the warning Control+space starts nothing; after OK the game runs on."""
    toggle_take(game)
    # The game reads its keys in the order they were typed, and starting a
    # take holds the frame until the file is made: once the OK typed after
    # has closed the warning, a take the Control+space started would be there.
    game.key("Return")              # OK
    game.wait_top_window(WIN_FLIGHT, 30)
    game.wait_frames(30)            # and flies on
    check(game.running(), "%s: the game is still running %.0f s after the failure" % (tag, time.time() - failed_at))
    check(len(movie_warnings(game)) == count, "%s: one failure, one message (%d movie warnings)"
          % (tag, len(movie_warnings(game))))
    check("file: HL_MOVIE" not in game.error_log(), "%s: no fatal movie alert" % tag)
    check(not os.path.exists(game.path(*MOVIES, "Orbrix movie take-%d.smo" % (count + 1))),
          "%s: Control+space under the warning started no take" % tag)


def quit_keeps_settings(game, tag):
    status = game.close()
    check(status == 0, "%s: the quit afterwards is a normal one (status %s)" % (tag, status))
    prefs = game.path("Orbrix Resources", "Preferences")
    written = [n for n in os.listdir(prefs) if n.endswith(".prf")] if os.path.isdir(prefs) else []
    check(len(written) >= 2, "%s: the quit wrote the preferences (%s)" % (tag, ", ".join(written) or "none"))


def full_disk():
    mounted = {"by_mount": False}

    def prepare(folder):
        movies = os.path.join(folder, *MOVIES)
        os.makedirs(movies)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % DISK_BYTES, "tmpfs", movies],
                           capture_output=True, text=True)
        mounted["by_mount"] = r.returncode == 0
        mounted["path"] = movies

    old = resource.getrlimit(resource.RLIMIT_FSIZE)
    game = OrbrixGame(prepare=prepare, start=False)
    try:
        if mounted["by_mount"]:
            cause, cause_at_start = "the disk is full", "the disk is full"
        else:
            # No tmpfs without the right to mount: the game inherits a file
            # size limit of the disk's size instead.
            print("cannot mount a tmpfs; a 2 MB file-size limit stands in for the full disk")
            resource.setrlimit(resource.RLIMIT_FSIZE, (DISK_BYTES, old[1]))
            cause = cause_at_start = "the file has grown past the largest size"
        try:
            game.start()
        finally:
            resource.setrlimit(resource.RLIMIT_FSIZE, old)
        game.wait_for_log(STARTED, timeout=120)

        failed_at = fail_a_take(game, "full_disk", cause, 1)
        flies_on(game, "full_disk", failed_at, 1)
        no_broken_takes(mounted["path"], "full_disk")

        if mounted["by_mount"]:
            # The disk filled to its last byte before the take begins.
            with open(os.path.join(mounted["path"], "filler"), "wb") as fh:
                try:
                    while True:
                        fh.write(b"\0" * 65536)
                        fh.flush()
                except OSError:
                    pass
            failed_at = fail_a_take(game, "full_at_start", cause_at_start, 2)
            flies_on(game, "full_at_start", failed_at, 2)
            no_broken_takes(mounted["path"], "full_at_start")
        quit_keeps_settings(game, "full_disk")
    finally:
        game.kill()
        if mounted["by_mount"]:
            subprocess.run(["umount", "-l", mounted["path"]], capture_output=True)
        game.cleanup()


def read_only_folder():
    def prepare(folder):
        movies = os.path.join(folder, *MOVIES)
        os.makedirs(movies)
        os.chmod(movies, 0o555)

    with OrbrixGame(prepare=prepare, as_nobody=True) as game:
        game.wait_for_log(STARTED, timeout=120)
        failed_at = fail_a_take(game, "read_only", "the folder cannot be written", 1)
        flies_on(game, "read_only", failed_at, 1)
        check(not glob.glob(game.path(*MOVIES, "*")), "read_only: nothing was written in the folder")
        quit_keeps_settings(game, "read_only")


def fifo_stick():
    # The start-up time of a plain game on this machine is the yardstick.
    t0 = time.time()
    with OrbrixGame() as plain:
        plain.wait_for_log(STARTED, timeout=120)
        normal = time.time() - t0
        plain.close()

    pipe_dir = subprocess.run(["mktemp", "-d"], capture_output=True, text=True).stdout.strip()
    pipe = os.path.join(pipe_dir, "stick")
    os.mkfifo(pipe)
    try:
        t0 = time.time()
        with OrbrixGame(env={"ORBRIX_VIRTUAL_STICK": pipe}, window_timeout=max(30, 3 * normal)) as game:
            game.wait_for_log(STARTED, timeout=max(30, 3 * normal))
            took = time.time() - t0
            print("start-up: %.1f s plain, %.1f s with a pipe as the stick file" % (normal, took))
            check(took < max(30, 3 * normal), "fifo: the game starts in its normal time (%.1f s, plain %.1f s)"
                  % (took, normal))
            # Flying: the throttle key moves the ship on, frames go on.
            game.key("5")
            game.wait_frames(30)
            game.screenshot(os.path.join(ART, "fifo_flying.png"))
            log = game.error_log()
            line = "Virtual stick file %s is not a regular file" % pipe
            check(log.count(line) == 1, "fifo: one line in Error.out says the file is not a regular one")
            check(game.running(), "fifo: the game flies on")
            status = game.close()
            check(status == 0, "fifo: the game ends normally (status %s)" % status)
    finally:
        os.remove(pipe)
        os.rmdir(pipe_dir)


def main():
    require_display()
    os.makedirs(ART, exist_ok=True)
    full_disk()
    read_only_folder()
    fifo_stick()
    finish(ART)


if __name__ == "__main__":
    main()
