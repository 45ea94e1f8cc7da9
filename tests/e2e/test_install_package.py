"""test_install_package.py -- the Debian package: built from this build folder, checked by lintian, installed
with dpkg, played by an ordinary user with a fresh home (preferences in ~/.config/orbrix/, a design saved from
the ship editor and a screenshot in ~/.local/share/orbrix/, the design flown again after a restart), a home that
takes no folder named in one alert while the game flies on, nothing under the install prefix changed, and removed
again without a file left behind.

Needs root (dpkg), an X display, cpack, lintian, desktop-file-validate and appstreamcli; exits 77 (skipped)
without them, or when an orbrix package is installed already (it is not ours to replace).

Warnings lintian gives that are kept, and why:
  national-encoding  the menu and text files of French, German, Italian, Portuguese and Spanish are 8-bit
                     Latin-1, which is their file format: the game's strings are 8-bit and its fonts are
                     drawn for those codes.
Everything else that lintian calls an error fails the test; warnings are printed."""

import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orbrix_e2e import OrbrixGame, check, finish, menu_bar, require_display, wait_until  # noqa: E402
from orbrix_e2e import crop_logical, differs, item_y, shot_path  # noqa: E402

PREFIX = "/usr"
STOCK = PREFIX + "/share/games/orbrix"
GAME = PREFIX + "/games/orbrix"
SHIP_BYTES = 143141


def run(*cmd, timeout=600):
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    return r.returncode, r.stdout + r.stderr


def skip(why):
    print("skipped: " + why)
    sys.exit(77)


def package_files():
    rc, out = run("dpkg-query", "-L", "orbrix")
    return [p for p in out.split("\n") if p.startswith("/") and os.path.isfile(p)] if rc == 0 else []


def checksums(paths):
    out = {}
    for p in paths:
        with open(p, "rb") as fh:
            out[p] = hashlib.sha256(fh.read()).hexdigest()
    return out


def tree(folder):
    return sorted(os.path.join(r, n) for r, _, files in os.walk(folder) for n in files)


def build_package(build, out):
    rc, log = run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out)
    debs = glob.glob(os.path.join(out, "orbrix_*.deb"))
    if rc != 0 or len(debs) != 1:
        print(log)
        return None
    return debs[0]


def lintian(deb):
    rc, out = run("lintian", "--tag-display-limit", "0", deb)
    lines = [l for l in out.split("\n") if l.strip()]
    errors = [l for l in lines if l.startswith("E:")]
    for l in lines:
        print("lintian: " + l)
    check(not errors, "lintian reports no error (%d warnings kept)" % sum(1 for l in lines if l.startswith("W:")))


class Player:
    """The installed game started the way a desktop would, as an ordinary user with a fresh home."""

    def __init__(self, work):
        self.work = work
        # The harness starts its `exe` from a folder of its own: a two-line
        # stand-in that becomes the installed game, with the same process id.
        self.exe = os.path.join(work, "orbrix")
        with open(self.exe, "w") as fh:
            fh.write("#!/bin/sh\nexec %s \"$@\"\n" % GAME)
        os.chmod(self.exe, 0o755)
        self.bar = menu_bar(types.SimpleNamespace(resources=STOCK))
        self.home = None

    def start(self, home=None):
        def prepare(folder):
            os.makedirs(os.path.join(folder, "home"), exist_ok=True)
            if home:
                shutil.copytree(home, os.path.join(folder, "home"), dirs_exist_ok=True, symlinks=True)
        env = {"XDG_CONFIG_HOME": "", "XDG_DATA_HOME": "", "XDG_STATE_HOME": ""}
        game = OrbrixGame(exe=self.exe, copy_resources=False, prepare=prepare, as_nobody=True, start=False, env=env)
        game.env["HOME"] = game.path("home")
        game.start(120)
        self.home = game.path("home")
        return game

    def mine(self, *parts):
        return os.path.join(self.home, *parts)

    def menu(self, game, title_index, code):
        """Open a top-level menu (a click that lands before the bar is up is tried again) and click the item
        with this command code."""
        x1, x2, _, items = self.bar[title_index]
        k = next(i for i, (c, _) in enumerate(items) if c == code)
        drop = (x1 + 5, int(item_y(len(items) - 1, items)), x1 + 120, 745)
        game.move(900, 400)
        before = game.screenshot()
        opened = False
        for _ in range(3):
            game.click_logical((x1 + x2) / 2, 759)
            opened = wait_drawn(game, lambda img: differs(crop_logical(before, *drop), crop_logical(img, *drop), 80), 10)
            if opened:
                break
        check(opened, "the menu %r opens" % self.bar[title_index][2])
        game.click_logical(x1 + 30, item_y(k, items))
        game.move(5, 5)


EDITOR = (520, 100, 1000, 450)   # inside the ship editor, logical
DIALOG = (350, 230, 675, 300)    # the file dialog's panel between its list and the name field


def window_up(img, box=EDITOR):
    """A window of the game covers the box with its slate background (the flight is black)."""
    box = crop_logical(img, *box)
    px = list(box.getdata())
    slate = sum(1 for r, g, b in px if 20 <= r <= 60 and 28 <= g <= 70 and 40 <= b <= 90 and b > r)
    return slate > 0.5 * len(px)


def wait_drawn(game, probe, timeout=40):
    """Wait until probe(picture of the window) holds."""
    ok, _ = wait_until(lambda: (probe(game.screenshot()), None), timeout, 0.5)
    return ok


def wait_file(path, size=None, timeout=60):
    ok, _ = wait_until(lambda: (os.path.exists(path) and (size is None or os.path.getsize(path) == size), None),
                       timeout)
    return ok


def main():
    require_display()
    if os.geteuid() != 0:
        skip("installing a package needs root")
    for tool in ("cpack", "dpkg", "lintian", "desktop-file-validate", "appstreamcli", "setpriv"):
        if not shutil.which(tool):
            skip(tool + " is missing (tools/deps.sh --test installs it)")
    if package_files():
        skip("an orbrix package is installed already")
    build = os.path.dirname(os.path.abspath(os.environ["ORBRIX_EXE"]))
    work = tempfile.mkdtemp(prefix="orbrix_pkg_")
    installed = False
    try:
        deb = build_package(build, work)
        check(deb is not None, "cpack builds one .deb")
        if deb is None:
            return
        rc, info = run("dpkg-deb", "--field", deb, "Section", "Version", "Depends")
        print(info)
        check("Section: games" in info, "the package is in section games")
        check("libsdl2" in info and "libc6" in info, "its dependencies come from the binary's libraries")
        lintian(deb)

        rc, out = run("dpkg", "-i", deb)
        installed = rc == 0
        check(installed, "dpkg -i installs it" + ("" if installed else ":\n" + out))
        if not installed:
            return
        files = package_files()
        before = checksums(files)
        stock_before = tree(STOCK)
        check(os.path.isfile(GAME) and os.path.isfile(STOCK + "/bitmaps/interface.png"),
              "the game is in games/ and its files in share/games/orbrix/")
        for f in ("README.md", "copyright"):
            check(os.path.isfile(PREFIX + "/share/doc/orbrix/" + f), "the documentation folder holds " + f)
        desktop = PREFIX + "/share/applications/orbrix.desktop"
        rc, out = run("desktop-file-validate", desktop)
        check(rc == 0 and not out.strip(), "desktop-file-validate passes" + (": " + out if out.strip() else ""))
        # Replay files open with the game from a file manager: the entry takes a file and names the
        # type, and the package declares the type (by its ending and its first bytes).
        with open(desktop) as fh:
            entry = fh.read()
        check("Exec=orbrix %f\n" in entry and "MimeType=application/x-orbrix-replay;\n" in entry,
              "the desktop entry opens replay files")
        mime = PREFIX + "/share/mime/packages/orbrix.xml"
        declared = os.path.isfile(mime) and open(mime).read() or ""
        check('type="application/x-orbrix-replay"' in declared and '"*.orr"' in declared and "ORBRIXRP" in declared,
              "the package declares the replay file type in share/mime/packages/")
        if shutil.which("update-mime-database"):
            check(os.path.isfile(PREFIX + "/share/mime/application/x-orbrix-replay.xml"),
                  "the desktop's file type database knows it once installed")
        rc, out = run("appstreamcli", "validate", "--no-net", PREFIX + "/share/metainfo/org.orbrix.Orbrix.metainfo.xml")
        check(rc == 0, "appstreamcli validate --no-net passes: " + out.strip().split("\n")[-1])
        icons = glob.glob(PREFIX + "/share/icons/hicolor/*/apps/orbrix.png")
        check(len(icons) >= 4 and os.path.isfile(PREFIX + "/share/icons/hicolor/32x32/apps/orbrix.png"),
              "icons in %d sizes, 32 px among them" % len(icons))

        player = Player(work)
        saved = None
        # First run: a fresh home.
        with player.start() as game:
            log = game.wait_for_log("lowest free text index=", timeout=120)
            check("Resources: %s/" % STOCK in log, "the installed game reads the stock files from " + STOCK)
            check(os.path.isdir(player.mine(".config", "orbrix")), "the preferences folder is made at start")
            # A screenshot.
            player.menu(game, 4, 1200)
            shot = player.mine(".local", "share", "orbrix", "screenshots", "screenshot_1.bmp")
            check(wait_file(shot, 54 + 1024 * 768 * 3), "a screenshot lands in ~/.local/share/orbrix/screenshots/")
            # The ship editor, closed with its close box; its design saved under a name of the player's.
            player.menu(game, 1, 301)
            check(wait_drawn(game, window_up), "the ship editor comes up")
            game.click_logical(12 + 16, 9 + 750 - 10)
            check(wait_drawn(game, lambda img: not window_up(img)), "its close box brings the flight back")
            player.menu(game, 0, 303)
            check(wait_drawn(game, lambda img: window_up(img, DIALOG)), "the save dialog comes up")
            game.key(*(["BackSpace"] * 40), delay_ms=20)
            game.type_text("pkgdesign")
            game.key("Return")
            saved = player.mine(".local", "share", "orbrix", "spaceships", "pkgdesign.spa")
            check(wait_file(saved, SHIP_BYTES), "the design saved from the ship editor lands in "
                  "~/.local/share/orbrix/spaceships/")
            game.screenshot(save_as=shot_path(game, "installed_editor.png"))
            status = game.close(120)
            check(status == 0, "the game quits cleanly (status %s)" % status)
            prefs = player.mine(".config", "orbrix", "Orbrix.prf")
            check(os.path.isfile(prefs) and os.path.isfile(player.mine(".config", "orbrix", "Orbrix Resolution.prf")),
                  "both preference files are in ~/.config/orbrix/")
            with open(prefs, "rb") as fh:
                data = fh.read()
            check(b"Orbrix Resources:spaceships:pkgdesign.spa" in data and player.home.encode() not in data,
                  "the preferences name the design without the home folder")
            home_copy = os.path.join(work, "home after first run")
            shutil.copytree(player.home, home_copy, symlinks=True)

        # Second run, in a home copied from the first: the design is flown again.
        with player.start(home_copy) as game:
            mine = player.mine(".local", "share", "orbrix", "spaceships", "pkgdesign.spa")
            try:
                log = game.wait_for_log("ship 0 from " + mine, timeout=120)
            except AssertionError:
                log = game.error_log()
            check("ship 0 from " + mine in log, "after a restart ship 0 is the player's design: " +
                  " / ".join(l for l in log.split("\n") if l.startswith("ship 0")))
            check("I could not load" not in log, "nothing failed to load")
            status = game.close(120)
            check(status == 0, "the game quits cleanly again (status %s)" % status)

        # A home that takes no folder: one alert names the folder, the game flies on and quits cleanly.
        locked = os.path.join(work, "locked home")
        os.makedirs(locked)
        os.chmod(locked, 0o555)
        game = OrbrixGame(exe=player.exe, copy_resources=False, as_nobody=True, start=False,
                          env={"XDG_CONFIG_HOME": "", "XDG_DATA_HOME": "", "XDG_STATE_HOME": ""})
        with game:
            game.env["HOME"] = locked
            game.start(120)
            alert = "I cannot make the folder for your own files!\n%s/.config/orbrix/\n" % locked
            try:
                log = game.wait_for_log(alert, timeout=240)
            except AssertionError:
                log = game.error_log()
            check(alert in log, "an alert names the preferences folder that cannot be made")
            game.key("Return")
            ok, _ = wait_until(lambda: (not window_up(game.screenshot(), (312, 274, 712, 494)), None), 30)
            check(ok and game.running(), "the game flies on after the alert")
            status = game.close(120)
            check(status == 0 and game.error_log().count("I cannot make the folder") == 1,
                  "it quits cleanly without a second alert (status %s)" % status)

        after = checksums([p for p in files if os.path.exists(p)])
        check(after == before, "no installed file changed while playing")
        check(tree(STOCK) == stock_before, "nothing was added to or taken from " + STOCK)

        rc, out = run("dpkg", "-r", "orbrix")
        installed = rc != 0
        left = [p for p in files if os.path.exists(p)]
        check(rc == 0 and not left, "dpkg -r removes every installed file" + (": %s" % left[:5] if left else ""))
        check(not os.path.exists(STOCK), STOCK + " is gone")
    finally:
        if installed:
            run("dpkg", "--purge", "orbrix")
        shutil.rmtree(work, ignore_errors=True)
    finish()


if __name__ == "__main__":
    main()
